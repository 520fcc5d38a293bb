// A list of reals read from a file, stored so that memory follows what the
// file holds: a repeat count r*v takes one entry whatever r is, and entries
// never read (a slash ended the list) read as 0.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "textio/parallel.h"

namespace ies {

class ValueList {
 public:
  ValueList() = default;
  ValueList(const ValueList& other);
  ValueList(ValueList&& other) noexcept { swap(other); }
  ValueList& operator=(ValueList other) noexcept {
    swap(other);
    return *this;
  }
  void swap(ValueList& other) noexcept {
    small_.swap(other.small_);
    blocks_.swap(other.blocks_);
    std::swap(stored_count_, other.stored_count_);
    repeats_.swap(other.repeats_);
    std::swap(size_, other.size_);
  }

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
  // Replaces each value stored by f(value): every entry it stands for
  // changes with it. A large list is done in parts at once, a part of its
  // blocks each: f is called from several threads at once.
  template <typename F>
  void transform(F f) {
    transform_runs([&](std::span<double> values) {
      for (double& value : values) value = f(value);
    });
  }
  // The same, f(values) changing a run of values stored in place, the runs
  // of a part one after another.
  template <typename F>
  void transform_runs(F f) {
    if (blocks_.empty()) {
      f(std::span<double>(small_));
      return;
    }
    const std::size_t parts = std::min(textio::parallel_parts(), blocks_.size());
    textio::run_parts(parts, [&](std::size_t part) {
      for (std::size_t k = blocks_.size() * part / parts; k < blocks_.size() * (part + 1) / parts;
           ++k) {
        f(std::span<double>(blocks_[k].get(), static_cast<std::size_t>(stored_in_block(k))));
      }
    });
  }
  // Entries first to first + count - 1 into `out`, as at() gives them.
  void copy(std::int64_t first, std::int64_t count, double* out) const;

  // Runs fill(), which appends to the list on the calling thread, while a
  // helper, where the machine has a core to spare, takes the next blocks
  // the list will need and gives them their pages: the thread that reads
  // the values then pays no page faults for them. For a list that grows
  // large; a few blocks at most are taken ahead and not needed.
  void fill_ahead(const std::function<void()>& fill);

 private:
  // A value that stands for more than one entry.
  struct Repeat {
    std::int64_t first;   // its first entry
    std::int64_t count;   // how many entries it stands for
    std::int64_t stored;  // its index among the values stored
  };
  // The values stored: a vector while they are few, then blocks of 2 MiB
  // taken whole as large memory, so that a large grid costs few page faults
  // and is never copied as it grows, while a small list takes no more than
  // it holds.
  static constexpr std::int64_t small_limit = 8192;
  static constexpr int block_bits = 18;
  static constexpr std::int64_t block_size = std::int64_t{1} << block_bits;
  static constexpr std::size_t block_bytes = sizeof(double) << block_bits;
  struct Release {
    void operator()(double* values) const noexcept;
  };
  using LargeBlock = std::unique_ptr<double[], Release>;
  // Stored value k.
  const double* address(std::int64_t k) const {
    return blocks_.empty()
               ? small_.data() + k
               : blocks_[static_cast<std::size_t>(k >> block_bits)].get() + (k & (block_size - 1));
  }
  double stored(std::int64_t k) const { return *address(k); }
  // How many values block k holds.
  std::int64_t stored_in_block(std::size_t k) const {
    return std::min(block_size, stored_count_ - static_cast<std::int64_t>(k) * block_size);
  }
  // The index among the values stored of entry `index`, through the repeats.
  std::int64_t stored_index(std::int64_t index) const;
  // Stores values after those stored.
  void store(const double* values, std::int64_t count);
  void take_block();
  // Blocks a helper takes ahead of need, while fill_ahead runs.
  class Ahead;

  std::vector<double> small_;
  std::vector<LargeBlock> blocks_;
  std::int64_t stored_count_ = 0;
  std::vector<Repeat> repeats_;
  std::int64_t size_ = 0;
  Ahead* ahead_ = nullptr;
};

}  // namespace ies
