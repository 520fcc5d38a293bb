#include "ies/value_list.h"

#include <algorithm>

namespace ies {

void ValueList::append(double value, std::int64_t count) {
  if (count <= 0) return;
  if (count > 1) repeats_.push_back({size_, count, static_cast<std::int64_t>(values_.size())});
  values_.push_back(value);
  size_ += count;
}

double ValueList::at(std::int64_t index) const {
  if (index < 0 || index >= size_) return 0.0;
  // The last repeat that starts at or before the entry.
  auto after = std::upper_bound(repeats_.begin(), repeats_.end(), index,
                                [](std::int64_t i, const Repeat& r) { return i < r.first; });
  std::int64_t stored = index;
  if (after != repeats_.begin()) {
    const Repeat& r = *(after - 1);
    stored = index < r.first + r.count ? r.stored : r.stored + 1 + (index - r.first - r.count);
  }
  return values_[static_cast<std::size_t>(stored)];
}

}  // namespace ies
