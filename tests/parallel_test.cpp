#include "textio/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

// Every part runs once, whatever the count and however often; calls from
// inside a part run whole; the first failing part's exception reaches the
// caller once every part has ended.
TEST(RunParts, EachPartOnceAndTheFirstFailure) {
  for (const std::size_t count : {0, 1, 2, 3, 7}) {
    SCOPED_TRACE(count);
    for (int round = 0; round < 50; ++round) {
      std::vector<std::atomic<int>> runs(count);
      textio::run_parts(count, [&](std::size_t k) { ++runs[k]; });
      for (std::size_t k = 0; k < count; ++k) ASSERT_EQ(runs[k].load(), 1) << k;
    }
  }

  std::vector<std::atomic<int>> inner(6);
  textio::run_parts(
      2, [&](std::size_t k) { textio::run_parts(3, [&](std::size_t j) { ++inner[k * 3 + j]; }); });
  for (const std::atomic<int>& runs : inner) EXPECT_EQ(runs.load(), 1);

  std::atomic<int> ended{0};
  try {
    textio::run_parts(4, [&](std::size_t k) {
      ++ended;
      if (k == 1 || k == 3) throw std::runtime_error(k == 1 ? "first" : "last");
    });
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& failure) {
    EXPECT_STREQ(failure.what(), "first");
  }
  EXPECT_EQ(ended.load(), 4);
}

}  // namespace
