// A list of reals read from a file, stored so that memory follows what the
// file holds: a repeat count r*v takes one entry whatever r is, and entries
// never read (a slash ended the list) read as 0.
#pragma once

#include <cstdint>
#include <vector>

namespace ies {

class ValueList {
 public:
  // Appends `count` copies of the value.
  void append(double value, std::int64_t count = 1);
  // Appends `count` values, one entry each.
  void append_values(const double* values, std::int64_t count);
  // The number of values appended.
  std::int64_t size() const { return size_; }
  // Entry `index` (0-based); 0 beyond the values appended.
  double at(std::int64_t index) const {
    if (index < 0 || index >= size_) return 0.0;
    return stored(repeats_.empty() ? index : stored_index(index));
  }
  // Entries first to first + count - 1 into `out`, as at() gives them.
  void copy(std::int64_t first, std::int64_t count, double* out) const;

 private:
  // A value that stands for more than one entry.
  struct Repeat {
    std::int64_t first;   // its first entry
    std::int64_t count;   // how many entries it stands for
    std::int64_t stored;  // its index among the values stored
  };
  // The values stored in blocks of a fixed size: no copies as the list grows,
  // and at most one block not full.
  static constexpr int block_bits = 13;
  static constexpr std::int64_t block_size = std::int64_t{1} << block_bits;
  double stored(std::int64_t k) const {
    return blocks_[static_cast<std::size_t>(k >> block_bits)]
                  [static_cast<std::size_t>(k & (block_size - 1))];
  }
  // The index among the values stored of entry `index`, through the repeats.
  std::int64_t stored_index(std::int64_t index) const;

  std::vector<std::vector<double>> blocks_;
  std::int64_t stored_count_ = 0;
  std::vector<Repeat> repeats_;
  std::int64_t size_ = 0;
};

}  // namespace ies
