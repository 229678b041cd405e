// The threads the checks' fast forms share: every part runs once in every
// call, however many parts a call has beside the threads kept.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "checks/parallel_parts.h"

namespace {

TEST(ParallelParts, EveryPartRunsOnceInEveryCall) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int parts : {1, 2, 3, cores, cores + 1, 3 * cores + 2}) {
    for (int call = 0; call < 40; ++call) {
      std::vector<std::atomic<int>> runs(static_cast<size_t>(parts));
      RunParts(parts, [&](int part) { ++runs[static_cast<size_t>(part)]; });
      for (int part = 0; part < parts; ++part) ASSERT_EQ(runs[static_cast<size_t>(part)].load(), 1) << parts << " parts";
    }
  }
}

TEST(ParallelParts, PartsCoverTheItemsInOrder) {
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  struct Case {
    size_t Items, Least;
    int Parts, PerCore;
    size_t Expected;
  };
  const Case cases[] = {
      {0, 100, 0, 1, 1},                    // nothing still makes one part
      {99, 100, 0, 1, 1},                   // too little to share
      {1000, 100, 0, 1, std::min<size_t>(cores, 10)},
      {1u << 30, 100, 0, 3, 3 * cores},
      {10, 100, 4, 1, 4},                   // a part count asked for is kept
      {3, 100, 7, 1, 3},                    // but never more than the items
  };
  for (const Case& c : cases) {
    const int parts = PartCount(c.Items, c.Least, c.Parts, c.PerCore);
    EXPECT_EQ(static_cast<size_t>(parts), c.Expected) << c.Items << " items";
    EXPECT_EQ(PartStart(c.Items, parts, 0), 0u);
    EXPECT_EQ(PartStart(c.Items, parts, parts), c.Items);
    for (int p = 0; p < parts; ++p) EXPECT_LE(PartStart(c.Items, parts, p), PartStart(c.Items, parts, p + 1));
  }
}

}  // namespace
