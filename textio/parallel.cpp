#include "textio/parallel.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "textio/platform.h"

namespace textio {
namespace {

// Threads that wait for parts of work, started as they are first needed and
// kept until the program ends, when they are stopped and joined. They take
// no interrupts.
class Helpers {
 public:
  static Helpers& instance() {
    static Helpers helpers;
    return helpers;
  }

  Helpers() = default;
  Helpers(const Helpers&) = delete;
  Helpers& operator=(const Helpers&) = delete;
  ~Helpers() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    work_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  void run(std::size_t count, const std::function<void(std::size_t)>& part) {
    std::vector<std::exception_ptr> failures(count);
    {
      std::unique_lock lock(mutex_);
      if (job_ != nullptr) {
        // Work inside a part (the helpers are taken): all of it here.
        lock.unlock();
        for (std::size_t k = 0; k < count; ++k) run_part(part, k, failures);
        rethrow_first(failures);
        return;
      }
      start_threads(count - 1);
      job_ = &part;
      failures_ = &failures;
      count_ = count;
      next_ = 1;  // part 0 is the caller's
      finished_ = 1;
      ++generation_;
    }
    work_.notify_all();
    run_part(part, 0, failures);
    // The parts no helper has taken, here too; then the wait for the others.
    for (;;) {
      std::unique_lock lock(mutex_);
      if (next_ < count_) {
        const std::size_t k = next_++;
        lock.unlock();
        run_part(part, k, failures);
        lock.lock();
        ++finished_;
        continue;
      }
      done_.wait(lock, [&] { return finished_ == count_; });
      job_ = nullptr;
      break;
    }
    rethrow_first(failures);
  }

 private:
  static void run_part(const std::function<void(std::size_t)>& part, std::size_t k,
                       std::vector<std::exception_ptr>& failures) {
    try {
      part(k);
    } catch (...) {
      failures[k] = std::current_exception();
    }
  }

  static void rethrow_first(const std::vector<std::exception_ptr>& failures) {
    for (const std::exception_ptr& failure : failures) {
      if (failure) std::rethrow_exception(failure);
    }
  }

  // Starts threads until there are `wanted`; where the system refuses one,
  // the caller takes its parts. Called with the lock held.
  void start_threads(std::size_t wanted) {
    const platform::InterruptsHeld held;
    threads_.reserve(wanted);
    while (threads_.size() < wanted) {
      try {
        threads_.emplace_back([this] { serve(); });
      } catch (const std::system_error&) {
        return;
      }
    }
  }

  void serve() {
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      work_.wait(lock, [&] {
        return stopping_ || (generation_ != seen && job_ != nullptr && next_ < count_);
      });
      if (stopping_) return;
      const std::size_t k = next_++;
      if (next_ == count_) seen = generation_;
      const std::function<void(std::size_t)>& part = *job_;
      std::vector<std::exception_ptr>& failures = *failures_;
      lock.unlock();
      run_part(part, k, failures);
      lock.lock();
      if (++finished_ == count_) done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable done_;
  const std::function<void(std::size_t)>* job_ = nullptr;
  std::vector<std::exception_ptr>* failures_ = nullptr;
  std::size_t count_ = 0;
  std::size_t next_ = 0;      // the next part to take
  std::size_t finished_ = 0;  // the parts that have ended
  std::uint64_t generation_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace

std::size_t parallel_parts() {
  // Asked once: the system reads it from a file each time.
  static const std::size_t parts = [] {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 1 ? std::size_t{cores} : std::size_t{1};
  }();
  return parts;
}

void run_parts(std::size_t count, const std::function<void(std::size_t)>& part) {
  if (count == 0) return;
  if (count == 1) {
    part(0);
    return;
  }
  Helpers::instance().run(count, part);
}

}  // namespace textio
