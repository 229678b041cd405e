// The runner: nec2c as a child in a private directory, its faults, and a
// cancelled run that leaves no process and no files behind.
#include "compute/nec_run.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "compute/nec_output_parser.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/program_substitute.h"
#include "platform/scripted_processes.h"
#include "tests/support/same_results.h"

namespace {

// The Linux backend, remembering the children it started.
class WatchedProcesses : public ProcessService {
 public:
  // Ids of the children that did start, in order of starting. The tests hand them to Gone as
  // process ids.
  std::vector<int> Started;
  // The id is recorded only after a successful start, since a failed one leaves no process to look
  // for. The request is kept in both cases.
  bool Start(const ChildRequest& request, int& id, StartFault& fault,
             std::string& error) override {
    bool ok = LinuxProcesses().Start(request, id, fault, error);
    if (ok) Started.push_back(id);
    LastRequest = request;
    return ok;
  }
  ChildStatus Poll(int id) override { return LinuxProcesses().Poll(id); }
  void Cancel(int id) override { LinuxProcesses().Cancel(id); }
  ChildRequest LastRequest;
};

// Runs each test with TMPDIR on a directory of its own, to see what is left.
class NecRunTest : public ::testing::Test {
 protected:
  // mkdtemp writes the final name over the X's, so the template must be a writable array and not a
  // string literal. TMPDIR has to be set before a run starts, for the run's directory to appear
  // under base_.
  void SetUp() override {
    char name[] = "/tmp/korvanex-run-test-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    base_ = name;
    setenv("TMPDIR", base_.c_str(), 1);
    ProcessInstall(&watched_);
  }
  // The installed service is a member of this fixture, so it is withdrawn before the fixture is
  // destroyed. rmdir removes only an empty directory: a test that puts its own files in base_ must
  // unlink them first.
  void TearDown() override {
    ProcessInstall(nullptr);
    unsetenv("TMPDIR");
    rmdir(base_.c_str());
  }
  // Counts the names in base_ that do not begin with a dot, which passes over "." and "..". The
  // directory must still exist when this is called.
  bool NothingLeft() {
    DIR* dir = opendir(base_.c_str());
    int entries = 0;
    while (dirent* e = readdir(dir)) entries += e->d_name[0] != '.';
    closedir(dir);
    return entries == 0;
  }
  // Signal 0 delivers nothing and only asks whether the process exists. A zombie still exists for
  // kill, so ESRCH also proves that the child was reaped.
  static bool Gone(int pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

  std::string base_;
  std::string error_;
  WatchedProcesses watched_;
};

// A vertical wire 5 m long in 11 segments, fed with 1 V at segment 6, its middle, at the single
// frequency of 29 MHz.
const char* const Dipole =
    "CM dipole\r\nCE\r\nGW 1 11 0 0 -2.5 0 0 2.5 0.001\r\nGE 0\r\nFR 0 1 0 0 29 0\r\n"
    "EX 0 1 6 0 1 0\r\nXQ\r\nEN\r\n";

TEST_F(NecRunTest, ComputesInAPrivateDirectoryAndRemovesIt) {
  DeckComputation done = ComputeDeckText(Dipole);
  ASSERT_EQ(done.Fault, RunFault::None) << done.Message;
  EXPECT_TRUE(done.Results.Complete);
  EXPECT_EQ(done.Size.Segments, 11);
  // at() throws on an empty list, so a run without figures fails the test instead of reading past
  // the end.
  EXPECT_NEAR(done.Results.Computations.at(0).Sources.at(0).Impedance.Re, 71.926, 1e-9);
  // No shell: the argument vector names the engine and both files.
  const ChildRequest& r = watched_.LastRequest;
  ASSERT_EQ(r.Arguments.size(), 5u);
  EXPECT_EQ(r.Arguments[0], "nec2c");
  EXPECT_EQ(r.Arguments[1], "-i");
  // Its matrices in large pages where the system gives them on request.
  EXPECT_EQ(r.Environment, std::vector<std::string>{"GLIBC_TUNABLES=glibc.malloc.hugetlb=1"});
  // rfind with position 0 can match only at the start, so this tests for a prefix: the run's
  // directory lies directly under TMPDIR.
  EXPECT_EQ(r.WorkingDirectory.rfind(base_ + "/korvanex-", 0), 0u) << r.WorkingDirectory;
  EXPECT_FALSE(DirectoryExists(r.WorkingDirectory));
  EXPECT_TRUE(NothingLeft());
  EXPECT_TRUE(Gone(watched_.Started.at(0)));
}

TEST_F(NecRunTest, FaultsArePlainAndLeaveNothingBehind) {
  struct Case {
    const char* Name;
    std::string Engine;
    std::string Deck;
    // Bytes of memory the run may use; -1 sets no limit. The dipole's 11 segments take 11 x 11 x
    // 16 = 1936 bytes, more than the 1000 of the last case, and both figures are shown as 1 MB.
    long long Available;
    RunFault Fault;
    // Only a part of the message, looked up with find, so the text around it may change.
    const char* Message;
  } cases[] = {
      {"engine missing", "/nonexistent/nec2c", Dipole, -1, RunFault::EngineMissing,
       "nec2c is not installed: install the Debian package nec2c."},
      {"below ground", "nec2c",
       "CM x\nCE\nGW 1 5 0 0 -1 0 0 1 0.001\nGE 1\nGN 1\nFR 0 1 0 0 29 0\nEX 0 1 3 0 1 0\nEN\n", -1,
       RunFault::NecError, "GEOMETRY DATA ERROR -- SEGMENT 1 EXTENDS BELOW GROUND"},
      {"unknown card", "nec2c",
       "CM x\nCE\nGW 1 5 0 0 -1 0 0 1 0.001\nGE 0\nFR 0 1 0 0 29 0\nZZ 0 1 3 0 1 0\nEN\n", -1,
       RunFault::NecError, "FAULTY DATA CARD LABEL AFTER GEOMETRY SECTION (after data card 2, ZZ)"},
      {"not a deck", "nec2c", "hello\n", -1, RunFault::NecError, "GEOMETRY DATA CARD ERROR HE"},
      {"source beyond the wire", "nec2c",
       "CM x\nCE\nGW 1 5 0 0 0 0 0 1 0.001\nGE 0\nFR 0 1 0 0 29 0\nEX 0 1 9 0 1 0\nXQ\nEN\n", -1,
       RunFault::NecError, "NO SEGMENT HAS AN ITAG OF 1 (after data card 2, EX)"},
      {"nothing to compute", "nec2c", "CM x\nCE\nGW 1 5 0 0 0 0 0 1 0.001\nGE 0\nEN\n", -1,
       RunFault::NecError, "NEC read the deck and computed nothing"},
      {"load type", "nec2c",
       "CM x\nCE\nGW 1 5 0 0 0 0 0 1 0.001\nGE 0\nLD 9 1 1 5 1\nFR 0 1 0 0 29 0\nEX 0 1 3 0 1 0\nXQ\nEN\n", -1,
       RunFault::NecError, "IMPROPER LOAD TYPE CHOSEN, REQUESTED TYPE IS 9"},
      {"too large", "nec2c", Dipole, 1000, RunFault::TooLarge,
       "11 segments needs about 1 MB; 1 MB of memory"},
  };
  for (const Case& c : cases) {
    ProgramSubstitute engine(c.Engine, watched_);
    ProcessInstall(&engine);
    NecRun run;
    DeckComputation done;
    // When Start returns false, it has already put the fault into done. When it returns true, the
    // run must be polled until it stops, and Finish then gives the outcome.
    if (run.Start(c.Deck, c.Available, done)) {
      // The empty body is enough, because each call of Running looks at the child again.
      while (run.Running()) {
      }
      done = run.Finish();
    }
    EXPECT_EQ(done.Fault, c.Fault) << c.Name;
    EXPECT_NE(done.Message.find(c.Message), std::string::npos) << c.Name << ": " << done.Message;
    EXPECT_FALSE(done.Results.Complete) << c.Name;
    EXPECT_TRUE(NothingLeft()) << c.Name;
    // engine lives for one pass of the loop, so the service must point back to watched_ before it
    // goes out of scope.
    ProcessInstall(&watched_);
  }
  for (int pid : watched_.Started) EXPECT_TRUE(Gone(pid));
}

TEST_F(NecRunTest, CancelEndsAndReapsTheChildAndRemovesItsFiles) {
  // Enough segments to keep nec2c busy for seconds.
  std::string deck = "CM long\r\nCE\r\nGW 1 1500 0 0 -50 0 0 50 0.001\r\nGE 0\r\n"
                     "FR 0 1 0 0 29 0\r\nEX 0 1 750 0 1 0\r\nXQ\r\nEN\r\n";
  NecRun run;
  DeckComputation done;
  ASSERT_TRUE(run.Start(deck, -1, done));
  // The child must still be at work here, or Cancel would be tried on a run that had ended by
  // itself.
  ASSERT_TRUE(run.Running());
  int pid = watched_.Started.at(0);
  run.Cancel();
  EXPECT_TRUE(Gone(pid));  // reaped: not even a zombie remains
  EXPECT_FALSE(run.Running());
  // Finish is still called after Cancel; it is what reports the run as Cancelled.
  done = run.Finish();
  EXPECT_EQ(done.Fault, RunFault::Cancelled);
  EXPECT_TRUE(NothingLeft());
}

// Esc and cancel end nec2c with what it started: a wrapper script's own
// child (a long sleep) ends with the run.
TEST_F(NecRunTest, CancelEndsWhatTheEngineStarted) {
  const std::string script = base_ + "/wrapper", pidFile = base_ + "/sleep.pid";
  // The script writes the process id of its background sleep and then waits, so wrapper and sleep
  // are both alive when the run is cancelled.
  ASSERT_TRUE(WriteFileReplacing(script, "#!/bin/sh\nsleep 300 &\necho $! > " + pidFile + "\nwait\n", error_));
  chmod(script.c_str(), 0755);
  ProgramSubstitute engine(script, watched_);
  ProcessInstall(&engine);
  NecRun run;
  DeckComputation done;
  ASSERT_TRUE(run.Start(Dipole, -1, done));
  std::string pid;
  // Waits up to 1000 x 10 ms = 10 s for the id. echo ends it with a newline, so a file without one
  // may hold only part of the number.
  for (int i = 0; i < 1000 && !(ReadWholeFile(pidFile, pid) && !pid.empty() && pid.back() == '\n'); ++i) {
    usleep(10000);
  }
  ASSERT_FALSE(pid.empty()) << "the wrapper did not start its child";
  run.Cancel();
  const int sleep = std::stoi(pid);
  bool ended = false;
  // The sleep is not this process's own child and cannot be reaped here. It counts as ended when
  // its /proc entry is gone or shows state Z after the command name in parentheses; the wait is at
  // most 5 s.
  for (int i = 0; i < 500 && !ended; ++i) {
    std::string stat;
    ended = !ReadWholeFile("/proc/" + std::to_string(sleep) + "/stat", stat) ||
            stat.find(") Z ") != std::string::npos;
    if (!ended) usleep(10000);
  }
  EXPECT_TRUE(ended) << "the wrapper's child lives on";
  ProcessInstall(&watched_);
  unlink(script.c_str());
  unlink(pidFile.c_str());
  EXPECT_TRUE(NothingLeft());
}

// A child that writes its output a part at every poll: each look reads
// only what was appended since the one before, and the record read that
// way is the record of the whole output.
TEST_F(NecRunTest, EachLookReadsOnlyWhatWasAppended) {
  std::string text;
  ASSERT_TRUE(ReadWholeFile(std::string(COMPUTE_FIXTURES) + "/dipole.out", text));
  // Rounded up so that ten parts cover the text: 1005 bytes would give parts of 101, and 10 x 101
  // = 1010.
  const size_t part = text.size() / 10 + 1;
  ScriptedProcesses child;
  std::string outputPath;
  child.OnStart = [&](const ChildRequest& r) {
    outputPath = r.Arguments.at(4);
    std::string error;
    ASSERT_TRUE(WriteFileReplacing(outputPath, "", error)) << error;
  };
  // Polls count from 1, so poll 1 writes from offset 0. The offset is held to the text's size
  // because substr throws beyond it; once the text is used up, the pieces are empty.
  child.OnPoll = [&](int poll) {
    FILE* out = std::fopen(outputPath.c_str(), "ab");
    ASSERT_NE(out, nullptr);
    std::string_view piece = std::string_view(text).substr(std::min(text.size(), (poll - 1) * part), part);
    std::fwrite(piece.data(), 1, piece.size(), out);
    std::fclose(out);
  };
  // More polls than the ten that write, so the reader also meets looks at which nothing was added.
  child.PollsUntilExit = 12;
  ProcessInstall(&child);
  NecRun run;
  DeckComputation done;
  ASSERT_TRUE(run.Start(Dipole, -1, done));
  size_t written = 0;
  std::vector<std::string> stages;
  while (run.Running()) {
    // Each call of Running polls once, so one part has been added by now: a full one, then the
    // shorter rest, then 0 bytes.
    const size_t appended = std::min(text.size(), written + part) - written;
    written += appended;
    // The limit is far above the size of a part, so it never cuts a look short.
    EXPECT_EQ(run.ReadAppended(1 << 30), appended);
    EXPECT_EQ(run.OutputBytesRead(), static_cast<long long>(written));
    // A stage is noted only when it differs from the one before, so the list holds the changes and
    // not one entry for each poll.
    if (stages.empty() || stages.back() != run.Progress().Stage()) stages.push_back(run.Progress().Stage());
  }
  EXPECT_EQ(run.ReadAppended(1 << 30), 0u);
  EXPECT_EQ(stages.front(), "reading the structure");
  EXPECT_EQ(stages.back(), "finishing at 29.000 MHz");
  EXPECT_GE(stages.size(), 4u);
  EXPECT_EQ(run.Progress().SegmentsUsed(), 11);
  EXPECT_EQ(run.Progress().InputTables(), 1);
  done = run.Finish();
  EXPECT_EQ(done.Fault, RunFault::None) << done.Message;
  EXPECT_TRUE(done.Output.empty());  // only the record is kept
  ExpectSameResults(done.Results, ParseNecOutput(text), "dipole.out read as it grew");
  EXPECT_TRUE(NothingLeft());
}

}  // namespace
