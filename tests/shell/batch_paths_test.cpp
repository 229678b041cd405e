// The command-line paths on model files, set against the dialogs they stand
// for: --deck writes the deck of the NEC file dialog for the same answers,
// --picture the first picture of "View model.", --import a model that the
// program loads, --count the total of "Check number of segments.".
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "modelfiles/element_record.h"
#include "platform/files.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "shell/command_line.h"
#include "shell/program.h"
#include "tests/support/paced_console.h"
#include "tests/support/test_models.h"
#include "tests/support/program_script.h"
#include "tests/shell/command_line_run.h"
#include "tests/shell/saved_model.h"
#include "tests/support/console_fixture.h"

namespace {

class BatchPathsTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    // Comes after the base set-up, so that the paced console is the one in place when the test
    // starts.
    ConInstall(&paced);
  }
  void TearDown() override {
    // The graphics settings are global to the process. Resetting them here keeps one test's
    // snapshot directory out of the next, even when a test stops at an ASSERT.
    GraphicsConfig() = GraphicsSettings{};
    ConsoleTest::TearDown();
  }

  void SaveAsFiles() { SaveStoreAsFiles(dir, "SC"); }

  // The program run on `keys` after the title, until they run out.
  void RunProgramOn(const std::string& keys) {
    paced.Type(AfterTitle(keys));
    // Running out of keys is the expected end: the exception unwinds RunProgram. A normal return
    // means that the program ended before the script did, and any other exception still fails the
    // test.
    try {
      RunProgram(dir.File("korvanex"));
      ADD_FAILURE() << "the keys did not run out";
    } catch (const KeyScriptExhausted&) {
    }
    lastScreen = Screen();
    EXPECT_FALSE(GraphIsOpen());
  }

  // The command line of the real main(), in this process.
  int CommandLine(const std::vector<std::string>& options) { return RunCommandLine(options, out, err); }

  std::string Read(const std::string& path) const {
    std::string bytes;
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. The caller therefore goes on after a failed read.
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
    return bytes;
  }

  PacedConsole paced;
  TempDir dir;
  std::ostringstream out, err;
  std::string lastScreen;
};

// Load the only model (the menu starts on item 1), then from "View model."
// down to "Create input file for NEC.", and the segment, directory and
// name questions as they stand.
const std::string LoadAndCreateDeck = "{Enter}{Enter}{Enter}{Down}{Down}{Enter}{Enter}{Enter}{Enter}";

TEST_F(BatchPathsTest, TheDeckEqualsTheDialogsForTheSameAnswers) {
  const struct {
    const char* name;
    std::string dialog;  // from the format question to the last answer
    std::vector<std::string> options;
    const char* findings = "";  // what the checks report on standard error
  } cases[] = {
      {"columns, no ground, one source",
       "S{Enter}{Enter}{Enter}28{Enter}R{Up}{Up}{Up}{Ins}{Enter}{Enter}{Esc}{Enter}{Enter}{Enter}{Enter}N",
       {"--frequency=28", "--source=0:4"}},
      {"commas, connected ground, two sources with voltages and a comment",
       "CTwo wires{Enter}{Enter}PC7.1{Enter}R{Ins}0.5{Enter}-1{Enter}{Right}{Up}{Ins}{Enter}2{Enter}"
       "{Esc}{Enter}{Enter}{Enter}{Enter}N",
       {"--frequency=7.1", "--source=0:1:0.5,-1", "--source=1:2:1,2", "--ground=connected",
        "--commas", "--comment=Two wires"}},
      {"columns, isolated ground",
       "S{Enter}{Enter}PI14{Enter}R{Ins}{Enter}{Enter}{Esc}{Enter}{Enter}{Enter}{Enter}N",
       {"--frequency=14", "--source=0:1", "--ground=isolated"}},
      // Segments too long at 300 MHz: the dialog asks before it writes.
      {"broken rules, written anyway",
       "S{Enter}{Enter}{Enter}{Enter}R{Ins}{Enter}{Enter}{Esc}{Enter}{Enter}{Enter}{Enter}NY",
       {"--frequency=299.792458", "--source=0:1"},
       "korvanex: Error: element 0 segment 1: 0.714 wavelength long at 299.792 MHz (limit 0.25)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's program run has changed the store, so every case builds its three
    // elements afresh.
    ResetModelStore();
    // The first wire is 5 m long: 5 / 0.75 = 6.67 gives 7 segments of 0.714 m. At 299.792458 MHz
    // the wavelength is 1 m, hence the 0.714 in the finding of the last case.
    Model.NominalSegmentLength = 0.75f;
    AddWire({0, 0, 0.5f}, {0, 0, 5.5f}, 0.001f, 0.001f);
    AddWire({1, 0, 0.5f}, {1, 1, 2}, 0.001f, 0.001f);
    AddPlate({{2, 0, 1}, {3, 0, 1}, {3, 1, 1}, {2, 1, 1}});
    // Counted before the program loads anything into the store; the engine's own count is held
    // against it below.
    const int segments = ModelSegments();
    SaveAsFiles();
    RunProgramOn(LoadAndCreateDeck + c.dialog);
    const std::string dialogDeck = Read(dir.File("ANT.nec"));
    if (dialogDeck.empty()) ADD_FAILURE() << "no deck from the dialog:\n" << lastScreen;

    std::vector<std::string> options = {"--deck=" + dir.File("ANT"),
                                        "--output=" + dir.File("batch.nec")};
    options.insert(options.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(CommandLine(options), 0) << err.str();
    // Only the start of the text is compared, so further findings may follow the first. With no
    // findings expected this line passes for any text, and the next one demands that there be
    // none.
    EXPECT_EQ(err.str().substr(0, std::string(c.findings).size()), c.findings);
    EXPECT_EQ(err.str().empty(), std::string(c.findings).empty()) << err.str();
    EXPECT_EQ(Read(dir.File("batch.nec")), dialogDeck);
    // Equal decks could still both be wrong, so the engine has to accept the deck and count the
    // model's segments.
    const EngineRun run = RunEngine(dir.File("batch.nec"));
    EXPECT_EQ(run.ExitStatus, 0) << run.Output;
    EXPECT_EQ(run.TotalSegments, segments);
    // Left in place, this deck could stand in for the next case's if that dialog wrote none.
    RemoveFile(dir.File("ANT.nec"));
  }
}

TEST_F(BatchPathsTest, APictureEqualsTheFittedSnapshotOfViewModel) {
  AddWire({0, 0, 0}, {0, 0, 2}, 0.001f, 0.001f);
  AddWire({0, 0, 2}, {1, 0.5f, 2.5f}, 0.001f, 0.001f);
  AddPlate({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
  Model.NominalSegmentLength = 0.3f;
  SaveAsFiles();
  GraphicsConfig().SnapshotDirectory = dir.File("shots");
  std::string error;
  ASSERT_TRUE(MakeDirectory(dir.File("shots"), error)) << error;
  // Load, then "View model." where the load leaves the bar, F, and Esc.
  RunProgramOn("{Enter}{Enter}{Enter}{Enter}F{Esc}");
  GraphicsConfig().SnapshotDirectory.clear();
  // The title screen is the run's first picture; the view's opening follows,
  // then the view fitted by F, which is what --picture draws.
  const std::string snapshot = Read(dir.File("shots/frame-000003.png"));
  EXPECT_NE(Read(dir.File("shots/frame-000002.png")), snapshot);

  const int opens = graphics.Opens();
  EXPECT_EQ(CommandLine({"--picture=" + dir.File("ANT.he"), "--output=" + dir.File("ant.png")}), 0)
      << err.str();
  EXPECT_EQ(graphics.Opens(), opens) << "no presenter of the program's";
  EXPECT_EQ(paced.Suspends(), 0);
  const std::string picture = Read(dir.File("ant.png"));
  EXPECT_TRUE(picture == snapshot);
  // 640 x 480 in the PNG header.
  ASSERT_GT(picture.size(), 24u);
  EXPECT_EQ(picture.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\xe0", 8));
  // Another view is another picture.
  EXPECT_EQ(CommandLine({"--picture=" + dir.File("ANT"), "--output=" + dir.File("z.png"),
                         "--view=z"}),
            0);
  EXPECT_NE(Read(dir.File("z.png")), snapshot);
}

TEST_F(BatchPathsTest, AnImportedDeckIsAModelTheProgramCounts) {
  std::string error;
  ASSERT_TRUE(WriteFileReplacing(dir.File("dipole.nec"),
                                 "CM\r\nCE\r\nGW 1 14 0 0 -2.5 0 0 2.5 .001\r\nGW 2 2 1 0 0 1 .5 .5 .002\r\nGE 1\r\n",
                                 error));
  EXPECT_EQ(CommandLine({"--import=" + dir.File("dipole.nec"), "--output=" + dir.File("dipole")}), 0)
      << err.str();
  EXPECT_EQ(out.str(), dir.File("dipole.nec") + ": 2 wires written as " + dir.File("dipole") +
                           ".he, " + dir.File("dipole") + ".seg and " + dir.File("dipole") + ".elec.\n"
                           "Nominal segment length 0.357 m, every wire keeping its segments: the deck "
                           "has 16 segments, the model 16.\n"
                           "GE: a ground plane connected to the wires.\n");
  EXPECT_EQ(Read(dir.File("dipole.seg")), EncodeSegmentLength(0.357f));
  EXPECT_EQ(Read(dir.File("dipole.he")).size(), 2u * MajorElementBytes);
  EXPECT_EQ(Read(dir.File("dipole.elec")),
            "KORVANEX electrical model, version 1\nsegments 0 14\nsegments 1 2\n");
  EXPECT_EQ(CommandLine({"--count=" + dir.File("dipole.he")}), 0) << err.str();
  EXPECT_EQ(out.str(), "The total number of segments is 16\n");
  // --length cuts it at another length.
  EXPECT_EQ(CommandLine({"--import=" + dir.File("dipole.nec"), "--output=" + dir.File("coarse.he"),
                         "--length=1"}),
            0);
  EXPECT_EQ(CommandLine({"--count=" + dir.File("coarse")}), 0);
  EXPECT_EQ(out.str(), "The total number of segments is 6\n");
  // One wire is said as one.
  ASSERT_TRUE(WriteFileReplacing(dir.File("one.nec"), "GW 1 5 0 0 0 0 0 1 .001\r\nGE 0\r\n", error));
  EXPECT_EQ(CommandLine({"--import=" + dir.File("one.nec"), "--output=" + dir.File("one")}), 0);
  EXPECT_EQ(out.str().substr(0, out.str().find(" as ")), dir.File("one.nec") + ": 1 wire written");
}

TEST_F(BatchPathsTest, FailuresWriteNothingAndSayWhy) {
  std::string error;
  // The 2 m wire gets 2 / 0.5 = 4 segments, so source 0:5 is one past its end. Element 1 is a
  // plate, so 1:1 is refused whatever its segment number. Elements count from 0, segments from 1.
  Model.NominalSegmentLength = 0.5f;
  AddWire({0, 0, 0}, {0, 0, 2}, 0.001f, 0.001f);
  AddPlate({{2, 0, 1}, {3, 0, 1}, {3, 1, 1}});
  SaveAsFiles();
  ASSERT_TRUE(WriteFileReplacing(dir.File("patch.nec"), "GW 1 3 0 0 0 0 0 1 .001\nSP 0 0 1 1 1\nGE\n", error));
  const std::string model = dir.File("ANT");
  const std::string output = dir.File("out.nec");
  const struct {
    std::vector<std::string> options;
    std::string message;
  } cases[] = {
      {{"--import=" + dir.File("patch.nec"), "--output=" + output},
       dir.File("patch.nec") + ", line 2, SP: surface patches cannot be imported."},
      {{"--import=" + dir.File("none.nec"), "--output=" + output}, dir.File("none.nec") + " cannot be read."},
      {{"--deck=" + model, "--output=" + output, "--frequency=14", "--source=1:1"},
       model + ": source 1:1: element 1 is no wire element of the model."},
      {{"--deck=" + model, "--output=" + output, "--frequency=14", "--source=0:5"},
       model + ": source 0:5: wire element 0 has segments 1 to 4."},
      {{"--deck=" + model, "--output=" + output, "--frequency=14", "--source=0:1", "--source=0:1"},
       model + ": source 0:1: NEC already has this segment as a source."},
      {{"--deck=" + dir.File("missing"), "--output=" + output, "--frequency=14", "--source=0:1"},
       "there is no model file " + dir.File("missing") + ".he."},
      {{"--count=" + dir.File("missing.he")}, "there is no model file " + dir.File("missing") + ".he."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CommandLine(c.options), 1) << c.message;
    // Compared whole, so each failure gives exactly one line on standard error.
    EXPECT_EQ(err.str(), "korvanex: " + c.message + "\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_FALSE(RegularFileExists(output)) << c.message;
    // An import adds .he to a name without it, so a model written by mistake would land here and
    // not under `output`.
    EXPECT_FALSE(RegularFileExists(dir.File("out.nec.he")));
  }
}

}  // namespace
