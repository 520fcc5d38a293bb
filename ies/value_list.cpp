#include "ies/value_list.h"

#include <algorithm>

namespace ies {

void ValueList::append(double value, std::int64_t count) {
  if (count <= 0) return;
  if (count > 1) repeats_.push_back({size_, count, stored_count_});
  if ((stored_count_ & (block_size - 1)) == 0) {
    blocks_.emplace_back().reserve(static_cast<std::size_t>(block_size));
  }
  blocks_.back().push_back(value);
  ++stored_count_;
  size_ += count;
}

std::int64_t ValueList::stored_index(std::int64_t index) const {
  // The last repeat that starts at or before the entry.
  auto after = std::upper_bound(repeats_.begin(), repeats_.end(), index,
                                [](std::int64_t i, const Repeat& r) { return i < r.first; });
  if (after == repeats_.begin()) return index;
  const Repeat& r = *(after - 1);
  return index < r.first + r.count ? r.stored : r.stored + 1 + (index - r.first - r.count);
}

}  // namespace ies
