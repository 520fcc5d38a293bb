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

void ValueList::append_values(const double* values, std::int64_t count) {
  while (count > 0) {
    if ((stored_count_ & (block_size - 1)) == 0) {
      blocks_.emplace_back().reserve(static_cast<std::size_t>(block_size));
    }
    std::vector<double>& block = blocks_.back();
    const std::int64_t part = std::min(count, block_size - (stored_count_ & (block_size - 1)));
    block.insert(block.end(), values, values + part);
    values += part;
    count -= part;
    stored_count_ += part;
    size_ += part;
  }
}

void ValueList::copy(std::int64_t first, std::int64_t count, double* out) const {
  std::int64_t index = first;
  const std::int64_t end = first + count;
  if (repeats_.empty() && index >= 0) {
    // Block by block, as far as the values appended go.
    while (index < std::min(end, size_)) {
      const std::int64_t offset = index & (block_size - 1);
      const std::int64_t part = std::min(end, size_) - index;
      const std::int64_t run = std::min(part, block_size - offset);
      const double* from = blocks_[static_cast<std::size_t>(index >> block_bits)].data() + offset;
      out = std::copy(from, from + run, out);
      index += run;
    }
  }
  for (; index < end; ++index) *out++ = at(index);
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
