// Runs that would not end: --timeout stops them, and a run ended by the
// timeout or by SIGTERM ends with everything nec2c started and leaves no
// private directory. The engine here is a wrapper script whose own child
// (a long sleep) outlives it unless its whole process group ends.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/program/program_run.h"
#include "tests/support/console_fixture.h"
#include "tests/support/shell_commands.h"

namespace {

class RunawayRunsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* sub : {"bin", "tmp", "pids"}) std::filesystem::create_directory(dir.File(sub));
    std::ofstream(dir.File("bin/nec2c")) << "#!/bin/sh\nsleep 300 &\necho $! > \"$WRAPPER_PIDS/$$\"\nwait\n";
    chmod(dir.File("bin/nec2c").c_str(), 0755);
    std::ofstream(dir.File("dipole.nec")) << "CM d\nCE\nGW 1 11 0 0 -2.5 0 0 2.5 .001\nGE 0\n"
                                             "FR 0 1 0 0 29 0\nEX 0 1 6 0 1 0\nXQ\nEN\n";
    environment = {"PATH=" + dir.File("bin") + ":" + std::getenv("PATH"), "TMPDIR=" + dir.File("tmp"),
                   "WRAPPER_PIDS=" + dir.File("pids")};
  }

  // The sleeps the wrappers started, once `count` of them have.
  std::vector<pid_t> Sleeps(size_t count) {
    std::vector<pid_t> pids;
    PollUntil(
        [&] {
          pids.clear();
          for (const auto& entry : std::filesystem::directory_iterator(dir.File("pids"))) {
            std::ifstream file(entry.path());
            pid_t pid = 0;
            if (file >> pid) pids.push_back(pid);
          }
          return pids.size() >= count;
        },
        std::chrono::seconds(10));
    return pids;
  }
  // Gone, or a zombie no one has reaped yet.
  static bool Ended(pid_t pid) {
    return PollUntil(
        [pid] {
          std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
          std::string number, name, state;
          return !(stat >> number >> name >> state) || state == "Z";
        },
        std::chrono::seconds(5));
  }
  bool NoPrivateDirectory() { return std::filesystem::is_empty(dir.File("tmp")); }

  TempDir dir;
  ProgramRuns runs{dir.Path()};
  std::vector<std::string> environment;
};

TEST_F(RunawayRunsTest, ATimeoutStopsTheRunWithWhatItStarted) {
  const struct {
    std::vector<std::string> Options;
    size_t Engines;
  } cases[] = {
      {{"--compute=dipole.nec", "--timeout=0.5"}, 1},
      {{"--compute=dipole.nec", "--sweep=28,30,4", "--timeout=1"}, 1},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(dir.File("pids"));
    std::filesystem::create_directory(dir.File("pids"));
    const auto start = std::chrono::steady_clock::now();
    const Finished run = runs.Run(c.Options, environment);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(run.Status, 1) << c.Options[1];
    EXPECT_NE(run.Out.find("korvanex: dipole.nec: nec2c was stopped after " + c.Options.back().substr(10) +
                           " s (--timeout).\n"),
              std::string::npos)
        << run.Out;
    EXPECT_LT(seconds, 10) << c.Options[1];
    const std::vector<pid_t> sleeps = Sleeps(c.Engines);
    EXPECT_GE(sleeps.size(), c.Engines) << c.Options[1];
    for (pid_t pid : sleeps) EXPECT_TRUE(Ended(pid)) << c.Options[1] << ": the wrapper's child lives on";
    EXPECT_TRUE(NoPrivateDirectory()) << c.Options[1];
  }
}

TEST_F(RunawayRunsTest, SigtermEndsWhatNecStarted) {
  const pid_t program = runs.Start({"--compute=dipole.nec"}, -1, environment);
  const std::vector<pid_t> sleeps = Sleeps(1);
  ASSERT_EQ(sleeps.size(), 1u);
  kill(program, SIGTERM);
  const Finished run = runs.Wait(program);
  EXPECT_EQ(run.Signal, SIGTERM);
  EXPECT_TRUE(Ended(sleeps[0])) << "the wrapper's child lives on";
  EXPECT_TRUE(NoPrivateDirectory());
}

// A sweep ended by SIGKILL, which no handler sees, leaves its private
// directories; the next run removes them, and keeps those of a program
// that still runs.
TEST_F(RunawayRunsTest, TheNextRunRemovesTheDirectoriesOfAKilledSweep) {
  const pid_t program = runs.Start({"--compute=dipole.nec", "--sweep=28,30,4"}, -1, environment);
  const std::vector<pid_t> sleeps = Sleeps(1);
  ASSERT_FALSE(sleeps.empty());
  kill(program, SIGKILL);
  runs.Wait(program);
  for (pid_t pid : sleeps) kill(pid, SIGKILL);  // nothing of a SIGKILLed program can end them
  ASSERT_FALSE(NoPrivateDirectory());
  const std::string live = dir.File("tmp/korvanex-" + std::to_string(getpid()) + "-abcdef");
  std::filesystem::create_directory(live);
  const std::string other = dir.File("tmp/korvanex-notes");
  std::filesystem::create_directory(other);

  EXPECT_EQ(runs.Run({"--compute=dipole.nec", "--timeout=0.2"}, environment).Status, 1);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.File("tmp"))) left.push_back(entry.path());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{live, other}));
}

}  // namespace
