/*
 * Keeps a list's values in a vector until they pass small_limit, then in blocks of block_size
 * values taken whole as large memory, and maps entries to stored values through the repeat
 * records. store() moves the vector into the first block on the first overflow. take_block() takes
 * a block from the Ahead helper while fill_ahead runs, or else its own. The helper and the reading
 * thread share Ahead's deque under its mutex, and the condition variable wakes the helper whenever
 * a block is taken or stop() is called.
 */
#include "ies/value_list.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>

#include "textio/platform.h"

namespace ies {

void ValueList::Release::operator()(double* values) const noexcept {
  textio::platform::release_large_memory(values, block_bytes);
}

// Fresh blocks are taken here, and only the filled part of each is copied, stored_in_block reading
// the other list's stored_count_.
ValueList::ValueList(const ValueList& other)
    : small_(other.small_), repeats_(other.repeats_), size_(other.size_) {
  for (std::size_t k = 0; k < other.blocks_.size(); ++k) {
    take_block();
    std::copy(other.blocks_[k].get(), other.blocks_[k].get() + other.stored_in_block(k),
              blocks_.back().get());
  }
  stored_count_ = other.stored_count_;
}

class ValueList::Ahead {
 public:
  // Takes blocks and touches their pages, keeping `lookahead` of them ready,
  // until stop().
  void prepare() {
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        // The helper sleeps while `lookahead` blocks wait unused, so at most two blocks are taken
        // and not needed.
        wanted_.wait(lock, [&] { return stopped_ || ready_.size() < lookahead; });
        if (stopped_) return;
      }
      LargeBlock block(static_cast<double*>(textio::platform::take_large_memory(block_bytes)));
      // Failing memory only ends the helper, because take_block then tries again itself and throws
      // bad_alloc only if that fails too.
      if (block == nullptr) return;  // the reading thread takes its own
      // One write to each page makes the system give it; the block is
      // nobody else's yet.
      auto* const bytes = reinterpret_cast<volatile unsigned char*>(block.get());
      for (std::size_t offset = 0; offset < block_bytes; offset += page_bytes) bytes[offset] = 0;
      const std::lock_guard lock(mutex_);
      ready_.push_back(std::move(block));
    }
  }

  // A block made ready, or none.
  LargeBlock take() {
    LargeBlock block;
    {
      const std::lock_guard lock(mutex_);
      if (ready_.empty()) return block;
      block = std::move(ready_.front());
      ready_.pop_front();
    }
    // A block was taken, so the helper may now prepare another.
    wanted_.notify_one();
    return block;
  }

  void stop() {
    {
      const std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    wanted_.notify_one();
  }

 private:
  static constexpr std::size_t lookahead = 2;
  static constexpr std::size_t page_bytes = 4096;
  std::mutex mutex_;
  std::condition_variable wanted_;
  std::deque<LargeBlock> ready_;
  bool stopped_ = false;
};

void ValueList::fill_ahead(const std::function<void()>& fill) {
  if (textio::parallel_parts() < 2) {
    fill();  // no core to spare
    return;
  }
  // `ahead` lives only in this frame, so Stop clears ahead_ before fill's part ends; blocks still
  // ready are freed with the deque.
  Ahead ahead;
  ahead_ = &ahead;
  // Whatever way fill() ends, the helper stops and no block is taken from
  // it any more.
  struct Stop {
    ValueList& list;
    Ahead& ahead;
    ~Stop() {
      list.ahead_ = nullptr;
      ahead.stop();
    }
  };
  textio::run_parts(2, [&](std::size_t part) {
    if (part == 0) {
      const Stop stop{*this, ahead};
      fill();
    } else {
      ahead.prepare();
    }
  });
}

void ValueList::take_block() {
  static_assert(block_bytes % textio::platform::large_page_size == 0);
  if (ahead_ != nullptr) {
    if (LargeBlock block = ahead_->take()) {
      blocks_.push_back(std::move(block));
      return;
    }
  }
  void* const memory = textio::platform::take_large_memory(block_bytes);
  if (memory == nullptr) throw std::bad_alloc();
  blocks_.emplace_back(static_cast<double*>(memory));
}

void ValueList::store(const double* values, std::int64_t count) {
  // For example, with 8000 values stored, appending 300 gives 8300 > 8192, so the blocks take
  // over.
  if (blocks_.empty() && stored_count_ + count <= small_limit) {
    small_.insert(small_.end(), values, values + count);
    stored_count_ += count;
    return;
  }
  if (blocks_.empty()) {
    // From here on every value lies in the blocks.
    take_block();
    std::copy(small_.begin(), small_.end(), blocks_.back().get());
    small_ = std::vector<double>();
  }
  while (count > 0) {
    // A new block is needed only where the count reaches a block boundary that has no block yet.
    // At 262144 values (2^18) with one block, the offset is 0 and the index is 1, so a block is
    // taken. After the move from small_, the offset is the vector's size and the first block is
    // filled on.
    const std::int64_t offset = stored_count_ & (block_size - 1);
    if (offset == 0 && static_cast<std::size_t>(stored_count_ >> block_bits) == blocks_.size()) {
      take_block();
    }
    const std::int64_t part = std::min(count, block_size - offset);
    std::copy(values, values + part, blocks_.back().get() + offset);
    values += part;
    count -= part;
    stored_count_ += part;
  }
}

void ValueList::append(double value, std::int64_t count) {
  if (count <= 0) return;
  // The repeat records where its entries start and the stored index its single value will get.
  if (count > 1) repeats_.push_back({size_, count, stored_count_});
  store(&value, 1);
  size_ += count;
}

void ValueList::append_values(const double* values, std::int64_t count) {
  if (count <= 0) return;
  store(values, count);
  size_ += count;
}

void ValueList::copy(std::int64_t first, std::int64_t count, double* out) const {
  std::int64_t index = first;
  const std::int64_t end = first + count;
  // Runs are copied straight from the blocks only without repeats and from a first index of at
  // least 0. Other entries, and those past size_, go through at(), which gives 0 beyond the list.
  if (repeats_.empty() && index >= 0) {
    // Block by block, as far as the values appended go.
    while (index < std::min(end, size_)) {
      const std::int64_t offset = index & (block_size - 1);
      const std::int64_t part = std::min(end, size_) - index;
      const std::int64_t run = std::min(part, block_size - offset);
      const double* from = address(index);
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
  // With the repeat {first 2, count 5, stored 2}, entry 4 maps to 2 and entry 8 maps to 2 + 1 + (8
  // - 2 - 5) = 4.
  return index < r.first + r.count ? r.stored : r.stored + 1 + (index - r.first - r.count);
}

}  // namespace ies
