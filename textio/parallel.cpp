#include "textio/parallel.h"

#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "textio/platform.h"

namespace textio {

std::size_t parallel_parts() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 1 ? cores : 1;
}

void run_parts(std::size_t count, const std::function<void(std::size_t)>& part) {
  std::vector<std::exception_ptr> failures(count);
  const auto run = [&](std::size_t k) {
    try {
      part(k);
    } catch (...) {
      failures[k] = std::current_exception();
    }
  };
  std::vector<std::thread> helpers;
  std::vector<std::size_t> left;  // parts no thread could be started for
  helpers.reserve(count);
  left.reserve(count);
  {
    const platform::InterruptsHeld held;
    for (std::size_t k = 1; k < count; ++k) {
      try {
        helpers.emplace_back(run, k);
      } catch (const std::system_error&) {
        left.push_back(k);
      }
    }
  }
  if (count > 0) run(0);
  for (const std::size_t k : left) run(k);
  for (std::thread& helper : helpers) helper.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace textio
