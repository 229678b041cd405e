// The threads the checks' fast forms share: every part runs once in every
// call, however many parts a call has beside the threads kept.
#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "checks/parallel_parts.h"
#include "platform/processes.h"

namespace {

TEST(ParallelParts, EveryPartRunsOnceInEveryCall) {
  const int cores = UsableCores();
  for (int parts : {1, 2, 3, cores, cores + 1, 3 * cores + 2}) {
    for (int call = 0; call < 40; ++call) {
      std::vector<std::atomic<int>> runs(static_cast<size_t>(parts));
      RunParts(parts, [&](int part) { ++runs[static_cast<size_t>(part)]; });
      for (int part = 0; part < parts; ++part) ASSERT_EQ(runs[static_cast<size_t>(part)].load(), 1) << parts << " parts";
    }
  }
}

// The terminal's guard waits for resizes, continues and endings with them
// unblocked in its own thread only: the kept threads must not take them
// (and must still take a fault's).
TEST(ParallelParts, TheKeptThreadsLeaveTheTerminalsSignalsToTheCaller) {
  ASSERT_GE(UsableCores(), 2);
  const pthread_t caller = pthread_self();
  std::atomic<int> started{0};
  std::vector<sigset_t> masks(2);
  int elsewhere[2] = {0, 0};  // one word each: the parts write them at once
  RunParts(2, [&](int part) {
    ++started;
    // Both parts at once, so that one of them runs on a kept thread.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (started < 2 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    pthread_sigmask(SIG_BLOCK, nullptr, &masks[static_cast<size_t>(part)]);
    elsewhere[part] = !pthread_equal(pthread_self(), caller);
  });
  ASSERT_TRUE(elsewhere[0] || elsewhere[1]);
  for (size_t part = 0; part < 2; ++part) {
    if (!elsewhere[part]) continue;
    for (int blocked : {SIGWINCH, SIGCONT, SIGTERM, SIGINT, SIGHUP}) EXPECT_EQ(sigismember(&masks[part], blocked), 1) << blocked;
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE}) EXPECT_EQ(sigismember(&masks[part], fault), 0) << fault;
  }
}

TEST(ParallelParts, PartsCoverTheItemsInOrder) {
  const size_t cores = static_cast<size_t>(UsableCores());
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
