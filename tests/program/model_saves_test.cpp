// Saves of one model by several programs at once, and saves ended half-way,
// as the batch paths of the real program meet them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/store.h"
#include "modelfiles/deck_import.h"
#include "modelfiles/model_file_paths.h"
#include "platform/files.h"
#include "tests/program/program_run.h"
#include "tests/support/console_fixture.h"

namespace {

// One wire of 1 m, and two of 1 m and 2 m: at their lengths 10 and 12
// segments; a set mixed of the two would count 4 or 30.
const char* const OldDeck = "CM old\nCE\nGW 1 10 0 0 0 0 0 1 .001\nGE 0\nEN\n";
const char* const NewDeck =
    "CM new\nCE\nGW 1 4 0 0 0 0 0 1 .001\nGW 2 8 1 0 0 1 0 2 .001\nGE 0\nEN\n";
const char* const OldLength = "--length=0.1";
const char* const NewLength = "--length=0.25";
constexpr int OldSegments = 10;
constexpr int NewSegments = 12;

class ModelSavesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir.File("d"));
    Write("old.nec", OldDeck);
    Write("new.nec", NewDeck);
  }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir.File(name), std::ios::binary) << text;
  }
  std::string Read(const std::string& name) {
    std::string bytes;
    ReadWholeFile(dir.File(name), bytes);
    return bytes;
  }

  pid_t Start(const std::vector<std::string>& options, int gate = -1) { return runs.Start(options, gate); }
  Finished Wait(pid_t child) { return runs.Wait(child); }
  Finished Run(const std::vector<std::string>& options) { return runs.Run(options); }

  // The names in d, sorted.
  std::vector<std::string> ModelDirectory() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("d"))) {
      names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir;
  ProgramRuns runs{dir.Path()};
};

// Two imports into one model name at once, while a third program reads the
// model: both succeed, the reader counts one of the two models, and the
// files on disc are the whole model of one import.
TEST_F(ModelSavesTest, TwoProgramsSavingOneModelLeaveOneWholeModel) {
  ASSERT_EQ(Run({"--import=old.nec", "--output=d/m", OldLength}).Status, 0);
  const std::string oldFiles = Read("d/m.he") + "|" + Read("d/m.seg");
  ASSERT_EQ(Run({"--import=new.nec", "--output=d/m", NewLength}).Status, 0);
  const std::string newFiles = Read("d/m.he") + "|" + Read("d/m.seg");
  ASSERT_NE(oldFiles, newFiles);
  const std::string counts[] = {"The total number of segments is " + std::to_string(OldSegments) + "\n",
                                "The total number of segments is " + std::to_string(NewSegments) + "\n"};
  int failed = 0, mixed = 0, misread = 0, leftovers = 0;
  for (int round = 0; round < 30; ++round) {
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    const pid_t first = Start({"--import=old.nec", "--output=d/m", OldLength}, gate[0]);
    const pid_t second = Start({"--import=new.nec", "--output=d/m", NewLength}, gate[0]);
    const pid_t reader = Start({"--count=d/m"}, gate[0]);
    close(gate[0]);
    ASSERT_EQ(write(gate[1], "ggg", 3), 3);
    close(gate[1]);
    failed += (Wait(first).Status != 0) + (Wait(second).Status != 0);
    const Finished count = Wait(reader);
    misread += count.Status != 0 || (count.Out != counts[0] && count.Out != counts[1]);
    const std::string files = Read("d/m.he") + "|" + Read("d/m.seg");
    mixed += files != oldFiles && files != newFiles;
    leftovers += ModelDirectory() != std::vector<std::string>{"m.he", "m.seg"};
  }
  EXPECT_EQ(failed, 0) << "imports that failed";
  EXPECT_EQ(mixed, 0) << "rounds that left no whole model";
  EXPECT_EQ(misread, 0) << "counts of no whole model";
  EXPECT_EQ(leftovers, 0) << "rounds that left more than the model's files";
}

// A save ended after each of its steps in turn, then each batch reader of
// models: each sees the old model or the new one, whole, and leaves the
// directory holding only the model's files.
int stepsBeforeTheEnd = 0;

void EndAfterSteps(WriteStep) {
  if (--stepsBeforeTheEnd == 0) _exit(0);
}

// A save into d/m of the model of `deck` (at 0.25 m), ended by a child
// process after `steps` steps: 0 when it was, 1 when the save was done
// before that step.
int SaveEndedAfter(int steps, const std::string& deck) {
  const pid_t child = fork();
  if (child == 0) {
    DeckImportSummary summary;
    std::string problem;
    if (!ImportDeckAsModel(deck, 0.25f, summary, problem)) _exit(2);
    stepsBeforeTheEnd = steps;
    ObserveWriteSteps(EndAfterSteps);
    WriteModelFiles(SplitModelPath("d/m"), problem);
    _exit(1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST_F(ModelSavesTest, ASaveEndedAtAnyStepIsReadWholeByEveryBatchPath) {
  // The saves of this process are made in the test's directory too.
  const std::string start = CurrentDirectory();
  ASSERT_TRUE(ChangeDirectory(dir.Path()));
  ASSERT_EQ(Run({"--import=new.nec", "--output=d/m", NewLength}).Status, 0);
  const std::string newFiles = Read("d/m.he") + "|" + Read("d/m.seg");
  ASSERT_EQ(Run({"--picture=d/m", "--output=new.png"}).Status, 0);
  ASSERT_EQ(Run({"--import=old.nec", "--output=d/m", OldLength}).Status, 0);
  const std::string oldFiles = Read("d/m.he") + "|" + Read("d/m.seg");
  ASSERT_EQ(Run({"--picture=d/m", "--output=old.png"}).Status, 0);

  struct Reader {
    std::vector<std::string> Options;
    // What it printed or wrote for the model of `segments`.
    std::function<std::string(int segments)> Expected;
    std::function<std::string()> Got;
  };
  Finished last;
  const std::vector<Reader> readers = {
      {{"--count=d/m"},
       [](int n) { return "The total number of segments is " + std::to_string(n) + "\n"; },
       [&] { return last.Out; }},
      {{"--check=d/m"},
       [](int n) { return "d/m: " + std::to_string(n) + " segments"; },
       [&] { return last.Out.substr(0, last.Out.find('\n')); }},
      {{"--deck=d/m", "--output=deck.nec", "--frequency=14", "--source=0:1"},
       [](int n) { return std::to_string(n); },
       [&] {
         // The segments of the deck's GW cards, summed.
         std::istringstream deck(Read("deck.nec"));
         int total = 0;
         for (std::string line; std::getline(deck, line);) {
           std::istringstream card(line);
           std::string name;
           int tag = 0, segments = 0;
           if (card >> name >> tag >> segments && name == "GW") total += segments;
         }
         return std::to_string(total);
       }},
      {{"--picture=d/m", "--output=view.png"},
       [&](int n) { return Read(n == OldSegments ? "old.png" : "new.png"); },
       [&] { return Read("view.png"); }},
  };
  int steps = 1;
  for (;; ++steps) {
    bool reached = true;
    for (const Reader& reader : readers) {
      ASSERT_EQ(Run({"--import=old.nec", "--output=d/m", OldLength}).Status, 0);
      const int ended = SaveEndedAfter(steps, "new.nec");
      if (ended == 1) {
        reached = false;
        break;
      }
      ASSERT_EQ(ended, 0);
      // The journal is recorded at the third step: from there on the save
      // is the new model.
      const bool recorded = steps >= 3;
      last = Run(reader.Options);
      EXPECT_EQ(last.Status, 0) << reader.Options[0] << " after step " << steps << ": " << last.Out;
      EXPECT_EQ(reader.Got(), reader.Expected(recorded ? NewSegments : OldSegments))
          << reader.Options[0] << " after step " << steps;
      EXPECT_EQ(Read("d/m.he") + "|" + Read("d/m.seg"), recorded ? newFiles : oldFiles)
          << reader.Options[0] << " after step " << steps;
      EXPECT_EQ(ModelDirectory(), (std::vector<std::string>{"m.he", "m.seg"}))
          << reader.Options[0] << " after step " << steps;
    }
    if (!reached) break;
  }
  EXPECT_GE(steps, 7) << "the save has its journal steps and a rename per file";

  // --import into the model ended half-way: its own model, whole, and
  // nothing of the ended save beside it.
  ASSERT_EQ(Run({"--import=new.nec", "--output=d/other", NewLength}).Status, 0);
  const std::string imported = Read("d/other.he") + "|" + Read("d/other.seg");
  for (int step = 1; step < steps; ++step) {
    ASSERT_EQ(Run({"--import=old.nec", "--output=d/m", OldLength}).Status, 0);
    ASSERT_EQ(SaveEndedAfter(step, "old.nec"), 0);
    EXPECT_EQ(Run({"--import=new.nec", "--output=d/m", NewLength}).Status, 0) << step;
    EXPECT_EQ(Read("d/m.he") + "|" + Read("d/m.seg"), imported) << step;
    EXPECT_EQ(ModelDirectory(), (std::vector<std::string>{"m.he", "m.seg", "other.he", "other.seg"}))
        << step;
  }
  ChangeDirectory(start);
}

}  // namespace
