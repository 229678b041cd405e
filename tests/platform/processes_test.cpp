// Waiting on the Linux backend's children: the wait ends when one of them
// ends, not at its limit, and at its limit when none does.
#include "platform/processes.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/temporary_directory.h"

namespace {

// Starts real child processes through LinuxProcesses() and checks how long WaitForAnEnd blocks and
// which environment a child sees. Each timing case starts its commands in a fresh temporary
// directory, times one wait over all their ids and then polls every child, cancelling those still
// asleep. The environment test polls and waits by turns until its shell has ended, because only
// then is the output file complete enough to read.
TEST(Processes, WaitingEndsWhenAChildEndsOrAtItsLimit) {
  struct Case {
    const char* Name;
    std::vector<std::vector<std::string>> Children;
    int MostMs;
    // A wait that ran on to its 20000 ms limit would break the 10000 ms ceiling, so the first two
    // cases prove an early return. A floor of 140 under a limit of 150 leaves 10 ms of slack.
    long long AtLeastMs, AtMostMs;  // the wait's own length
  } cases[] = {
      {"one child that ends", {{"true"}}, 20000, 0, 10000},
      {"one of two ends", {{"sleep", "60"}, {"true"}}, 20000, 0, 10000},
      {"none ends", {{"sleep", "60"}}, 150, 140, 10000},
      {"no child: a plain pause", {}, 150, 140, 10000},
  };
  for (const Case& c : cases) {
    TemporaryDirectory dir;
    std::string error;
    ASSERT_TRUE(dir.Create(error)) << error;
    std::vector<int> ids;
    for (const std::vector<std::string>& arguments : c.Children) {
      int id = 0;
      StartFault fault;
      ASSERT_TRUE(LinuxProcesses().Start({arguments, dir.Path(), dir.Path() + "/" + arguments[0] + ".out"},
                                         id, fault, error))
          << c.Name << ": " << error;
      // Pushed in the order of c.Children, so that ids[i] belongs to c.Children[i] below.
      ids.push_back(id);
    }
    const auto start = std::chrono::steady_clock::now();
    LinuxProcesses().WaitForAnEnd(ids, c.MostMs);
    const long long waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(waited, c.AtLeastMs) << c.Name;
    EXPECT_LE(waited, c.AtMostMs) << c.Name;
    for (size_t i = 0; i < ids.size(); ++i) {
      if (c.Children[i][0] == "true") {
        // The wait must have ended because of this child, so one Poll, without a retry, has to
        // find it exited.
        const ChildStatus status = LinuxProcesses().Poll(ids[i]);
        EXPECT_EQ(status.State, ChildState::Exited) << c.Name;
        EXPECT_EQ(status.ExitCode, 0) << c.Name;
      } else {
        EXPECT_EQ(LinuxProcesses().Poll(ids[i]).State, ChildState::Running) << c.Name;
        LinuxProcesses().Cancel(ids[i]);
      }
    }
  }
}

TEST(Processes, AChildGetsTheRequestedSettingsInPlaceOfTheProgramsOwn) {
  // The first variable is set only here, the second here and in the request: "kept,old" would mean
  // that the request was ignored, ",new" that the parent's environment was dropped.
  setenv("KORVANEX_TEST_KEPT", "kept", 1);
  setenv("KORVANEX_TEST_SET", "old", 1);
  TemporaryDirectory dir;
  std::string error;
  ASSERT_TRUE(dir.Create(error)) << error;
  const std::string out = dir.Path() + "/env.out";
  int id = 0;
  StartFault fault;
  ASSERT_TRUE(LinuxProcesses().Start({{"sh", "-c", "printf '%s,%s' \"$KORVANEX_TEST_KEPT\" \"$KORVANEX_TEST_SET\""},
                                      dir.Path(), out, {"KORVANEX_TEST_SET=new"}},
                                     id, fault, error))
      << error;
  while (LinuxProcesses().Poll(id).State == ChildState::Running) LinuxProcesses().WaitForAnEnd({id}, 1000);
  std::string printed;
  ASSERT_TRUE(ReadWholeFile(out, printed));
  EXPECT_EQ(printed, "kept,new");
  // setenv changed the test program's own environment, which later tests in the same process would
  // inherit.
  unsetenv("KORVANEX_TEST_KEPT");
  unsetenv("KORVANEX_TEST_SET");
}

}  // namespace
