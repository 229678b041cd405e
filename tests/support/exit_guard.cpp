// The program ends the process itself in one place (graphics that cannot be
// opened); a test that got there would otherwise end the binary with status
// 0 and pass unseen. Leaving before the tests have finished fails the run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

bool testsFinished = false;
pid_t guardedProcess = 0;  // death tests end their forked children on purpose

class ExitGuard : public ::testing::Environment {
 public:
  void SetUp() override {
    guardedProcess = getpid();
    std::atexit([] {
      if (testsFinished || getpid() != guardedProcess) return;
      std::fputs("the process ended before the tests had finished\n", stderr);
      _exit(1);
    });
  }
  void TearDown() override { testsFinished = true; }
};

::testing::Environment* const guard = ::testing::AddGlobalTestEnvironment(new ExitGuard);

}  // namespace
