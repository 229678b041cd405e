/*
 * Plays scripted keys into the program and its menu loop and checks the screen, the exit status
 * and the files left behind. ProgramTest goes through RunProgram with a temporary directory as the
 * program's own; MenuLoopTest puts elements into the store and calls RunMenuLoop directly. A run
 * that should return goes through Drive, while one to be inspected midway is left to throw
 * KeyScriptExhausted when its keys run out. After such a throw, a test that runs again first
 * reinstalls the console and clears its keys.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "model/store.h"
#include "platform/files.h"
#include "segmentation/segment.h"
#include "shell/program.h"
#include "tests/support/program_script.h"
#include "tests/support/console_fixture.h"
#include "tests/support/scoped_variable.h"

namespace {

class ProgramTest : public ConsoleTest {
 protected:
  std::string ProgramPath() const { return dir.File("korvanex"); }
  std::string ConfigPath() const { return dir.File("KORVANEX.CFG"); }
  // Binary mode keeps the line ends exactly as given, since CR LF and bare LF are separate cases
  // below.
  void WriteConfig(const std::string& contents) {
    std::ofstream(ConfigPath(), std::ios::binary) << contents;
  }
  std::string ReadConfig() const {
    std::string contents;
    EXPECT_TRUE(ReadWholeFile(ConfigPath(), contents));
    return contents;
  }
  // Runs the whole program to its end and returns the exit status.
  int Run(const std::string& menuKeys) {
    // Starts at a value no test expects, so a run that never delivers a status cannot pass for a
    // success.
    int status = -1;
    Drive(AfterTitle(menuKeys), [&] { status = RunProgram(ProgramPath()); });
    return status;
  }
  // Runs it until the script runs dry, to look at the screen there.
  void RunUntilDry(const std::string& menuKeys) {
    con.Type(AfterTitle(menuKeys));
    // The exception unwinds RunProgram, so there is no status to check, but the screen stays
    // readable.
    EXPECT_THROW(RunProgram(ProgramPath()), KeyScriptExhausted);
  }
  // Column 25 holds the first letter of an item: 22 blanks, the block and one blank come before
  // it.
  void ExpectBarOn(int row) {
    EXPECT_EQ(Cell(25, row).Background, Blue) << Screen();
    EXPECT_EQ(Cell(25, row).Foreground, White);
  }

  TempDir dir;
};

// The row as the frame draws it: block, blank, text, blanks, block.
std::string MenuRow(const std::string& text) {
  // Adds up to 80 columns: 22 + 1 + 1 + 32 + 1 + 23. The text may have at most 32 characters,
  // because the unsigned subtraction would wrap round on a longer one.
  return std::string(22, ' ') + "\u2588 " + text + std::string(32 - text.size(), ' ') + "\u2588" +
         std::string(23, ' ');
}

TEST_F(ProgramTest, EmptyModelMenuHasFiveItems) {
  RunUntilDry("");
  EXPECT_EQ(Cells(7, 27, 52), "KORVANEX MODELLING FOR NEC");
  const char* items[5] = {"Load a model.", "Specify nominal segment length.",
                          "Add a major element.", "Compute with NEC.", "Quit."};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Row(10 + i), MenuRow(items[i])) << 10 + i;
  EXPECT_EQ(Cells(17, 22, 57), "Use <\u2191> and <\u2193> to choose an option.");
  EXPECT_EQ(Cells(19, 22, 78), "Press <ENTER> to execute the option; <F1> shows the keys.");
  for (int row : {1, 6, 8, 16, 18, 20, 25}) EXPECT_EQ(Row(row), std::string(80, ' ')) << row;
  ExpectBarOn(10);
}

TEST_F(ProgramTest, QuitOnTheEmptyMenuEndsAndWritesTheDefaults) {
  // Up wraps from item 1 to Quit; Down four times gets there as well.
  for (const char* keys : {"{Up}{Enter}", "{Down}{Down}{Down}{Down}{Enter}",
                           "{Down}{Down}{Down}{Down}{Down}{Up}{Enter}"}) {
    // Removed before each pass, so the run starts without settings and the file read afterwards is
    // the one it wrote.
    std::remove(ConfigPath().c_str());
    EXPECT_EQ(Run(keys), 0) << keys;
    std::string here = CurrentDirectory();
    // With no file to read, the model and NEC directories default to the current directory and the
    // driver directory to the program's.
    EXPECT_EQ(ReadConfig(), here + "\r\n" + here + "\r\n" + dir.Path() + "\r\nSC\r\n50\r\nlocal\r\n") << keys;
    EXPECT_EQ(Shell.FormatLetters, "SC");
    EXPECT_EQ(Shell.GraphicsDriverDirectory, dir.Path());
  }
}

TEST_F(ProgramTest, ConfigurationIsReadAndWrittenBack) {
  const std::string long_line(300, 'd');
  const struct {
    std::string file;
    std::string model, nec, driver, letters, reference, pieces = "local";
  } cases[] = {
      {"/m\r\n/n\r\n/g\r\nCS\r\n", "/m", "/n", "/g", "CS", "50"},  // older files: four lines
      {"/m\n/n\n/g\nCS\n", "/m", "/n", "/g", "CS", "50"},  // LF alone
      {"/models\r\n/nec\r\n", "/models", "/nec", "", "", "50"},  // missing lines are empty
      {"/models\r\n/nec", "/models", "/nec", "", "", "50"},
      {"", "", "", "", "", "50"},
      {"a\r\n\r\nc\r\nSCXYZ\r\nmore\r\n", "a", "", "c", "SC", "50"},  // line 4: its first 2 characters
      {"x\r\ny\r\nz\r\nQ", "x", "y", "z", "Q", "50"},  // read as they are
      {long_line + "\n/ü\n/g\nCS\n", long_line.substr(0, 255), "/ü", "/g", "CS", "50"},
      // Line 5: the reference impedance in ohms; one out of range keeps 50.
      {"/m\r\n/n\r\n/g\r\nCS\r\n75\r\n", "/m", "/n", "/g", "CS", "75"},
      {"/m\r\n/n\r\n/g\r\nCS\r\n300.5\r\n", "/m", "/n", "/g", "CS", "300.5"},
      {"/m\r\n/n\r\n/g\r\nCS\r\n0\r\n", "/m", "/n", "/g", "CS", "50"},
      {"/m\r\n/n\r\n/g\r\nCS\r\nohms\r\n", "/m", "/n", "/g", "CS", "50"},
      // Line 6: where sweep pieces compute; anything else computes here.
      {"/m\r\n/n\r\n/g\r\nCS\r\n75\r\nslurm:long\r\n", "/m", "/n", "/g", "CS", "75", "slurm:long"},
      {"/m\r\n/n\r\n/g\r\nCS\r\n75\r\nslurm\r\n", "/m", "/n", "/g", "CS", "75", "slurm"},
      {"/m\r\n/n\r\n/g\r\nCS\r\n75\r\nslurm:a b\r\n", "/m", "/n", "/g", "CS", "75"},
      {"/m\r\n/n\r\n/g\r\nCS\r\n75\r\ncloud\r\n", "/m", "/n", "/g", "CS", "75"},
  };
  // Each file is read at the start and written back by Quit, so one run checks both directions. An
  // empty file is not treated like a missing one: its directories and letters stay empty instead
  // of taking the defaults.
  for (const auto& c : cases) {
    WriteConfig(c.file);
    EXPECT_EQ(Run("{Up}{Enter}"), 0);
    EXPECT_EQ(Shell.ModelDirectory, c.model);
    EXPECT_EQ(Shell.NecDirectory, c.nec);
    EXPECT_EQ(Shell.GraphicsDriverDirectory, c.driver);
    EXPECT_EQ(Shell.FormatLetters, c.letters);
    // Six lines ending in CR LF come out whatever went in. The empty file, for example, becomes
    // four empty lines, then 50 and local.
    EXPECT_EQ(ReadConfig(), c.model + "\r\n" + c.nec + "\r\n" + c.driver + "\r\n" + c.letters +
                                "\r\n" + c.reference + "\r\n" + c.pieces + "\r\n")
        << c.file;
    EXPECT_EQ(Shell.PiecesRunOn, c.pieces) << c.file;
  }
}

TEST_F(ProgramTest, ProgramFoundWithoutDirectoryUsesTheCurrentOne) {
  std::string before = CurrentDirectory();
  ASSERT_TRUE(ChangeDirectory(dir.Path()));
  int status = -1;
  Drive(AfterTitle("{Up}{Enter}"), [&] { status = RunProgram("korvanex"); });
  // The current directory belongs to the whole process, so it is put back before the results are
  // checked; otherwise later tests would start in this temporary one.
  ASSERT_TRUE(ChangeDirectory(before));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Shell.ProgramDirectory, dir.Path());
  EXPECT_TRUE(RegularFileExists(ConfigPath()));
}

TEST_F(ProgramTest, NoGraphicsAtStartUpEndsTheRunWithTheMessageForStandardError) {
  graphics.SetUnavailable(true);
  std::string farewell;
  // No keys are typed, so any wait for one would throw instead of returning 0.
  EXPECT_EQ(RunProgram(ProgramPath(), &farewell), 0);
  EXPECT_EQ(farewell, "# Graphics initialization failure!");
  EXPECT_EQ(Row(1).substr(0, farewell.size()), farewell);
  EXPECT_FALSE(RegularFileExists(ConfigPath())) << "the run ends before the menu and the settings";
  EXPECT_EQ(con.KeysLeft(), 0u);
}

TEST_F(ProgramTest, FailedConfigurationWriteIsReported) {
  const std::string program = dir.File("gone/korvanex");  // no such directory
  // Nor can the user's folder be made: its parent is a plain file.
  std::ofstream(dir.File("plain")) << "x";
  // Points the user's folder below a plain file, so the second place for the settings fails as
  // well as the program's own directory.
  ScopedVariable xdg("XDG_CONFIG_HOME", dir.File("plain/config").c_str());
  int status = -1;
  con.Type(AfterTitle("{Up}{Enter}"));
  EXPECT_THROW(RunProgram(program), KeyScriptExhausted);  // waits for a key on the report
  // The report is longer than one row, so two are read together. Searching backwards from position
  // 0 makes this a test of how the text begins.
  EXPECT_EQ(Rows(1, 2).rfind("# The settings could not be written to " + dir.File("plain/config/korvanex/KORVANEX.CFG") + ": ", 0), 0u)
      << Screen();
  EXPECT_EQ(Cell(1, 1).Foreground, LightMagenta);
  EXPECT_NE(Screen().find("Press any key..."), std::string::npos);

  // The first run was cut off by the exception; the console is made ready for a complete one.
  ConInstall(&con);
  con.ClearKeys();
  // The extra key answers the report, after which the run ends with status 1.
  Drive(AfterTitle("{Up}{Enter}{Down}"), [&] { status = RunProgram(program); });
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(DirectoryExists(dir.File("gone")));
}

class MenuLoopTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    MenuChoice = MenuItem::LoadModel;  // as at start-up
  }
  // Fills in just enough for the menu: two nodes and three subdivisions per element, with no
  // chords. The count is set, not added to, so calling it again starts over from element 0.
  // CurrentElement is left alone.
  void AddElements(int count) {
    for (int i = 0; i < count; ++i) {
      Model.Elements[i].NodeCount = 2;
      Model.Elements[i].Nodes[1] = {0, 0, static_cast<float>(i + 1)};
      Model.Elements[i].Subdivisions[0] = 3;
    }
    Model.ElementCount = static_cast<int16_t>(count);
  }
  void ExpectBarOn(int row) {
    EXPECT_EQ(Cell(25, row).Background, Blue) << Screen();
  }
};

TEST_F(MenuLoopTest, FullMenuHasSeventeenItems) {
  AddElements(2);
  con.Type("");
  EXPECT_THROW(RunMenuLoop(), KeyScriptExhausted);
  EXPECT_EQ(Cells(1, 27, 52), "KORVANEX MODELLING FOR NEC");
  const char* items[17] = {
      "Load a model.",           "Specify nominal segment length.", "Add a major element.",
      "Edit a major element.",   "Delete a major element.",         "Edit a major node.",
      "Translate major elements.", "Rotate major elements.",        "Mirror major elements.",
      "Check number of segments.", "View a major element.",         "View model.",
      "Save model.",             "Create input file for NEC.",      "Edit loads, lines and ground.",
      "Compute with NEC.",       "Quit.",
  };
  // The full menu takes rows 4 to 20, so Quit is on row 20; the short menu starts on row 10 and
  // has Quit on row 14.
  for (int i = 0; i < 17; ++i) EXPECT_EQ(Row(4 + i), MenuRow(items[i])) << 4 + i;
  EXPECT_EQ(Cells(23, 22, 57), "Use <\u2191> and <\u2193> to choose an option.");
  EXPECT_EQ(Cells(25, 22, 78), "Press <ENTER> to execute the option; <F1> shows the keys.");
  for (int row : {2, 22, 24}) EXPECT_EQ(Row(row), std::string(80, ' ')) << row;
  ExpectBarOn(4);
}

TEST_F(MenuLoopTest, QuitWithASavedModelAsksNothing) {
  AddElements(2);
  // In the second case Esc, a, 7, Tab and Left are refused, which makes five beeps; Up then still
  // wraps from item 1 to Quit.
  const struct {
    const char* keys;
    int beeps;
  } cases[] = {
      {"{Up}{Enter}", 0},
      {"{Esc}a7{Tab}{Left}{Up}{Enter}", 5},  // refused keys beep and change nothing
  };
  for (const auto& c : cases) {
    con.ResetBeeps();
    // The choice outlives a run and is Quit after the first case, from where Up would not lead to
    // Quit.
    MenuChoice = MenuItem::LoadModel;
    Drive(c.keys, [] { RunMenuLoop(); });
    EXPECT_EQ(MenuChoice, MenuItem::Quit);
    EXPECT_EQ(con.Beeps(), c.beeps) << c.keys;
    EXPECT_EQ(Model.ElementCount, 2);
  }
}

TEST_F(MenuLoopTest, QuitEndsOnlyWhenTheUnsavedModelWasSavedOrLetGo) {
  TempDir dir;
  // A case that does not end must come back to the menu with the model still unsaved.
  const struct {
    const char* keys;  // on "Model not saved. Save"
    bool ends, saved;
  } cases[] = {
      {"n", true, false},
      {"{Enter}{Enter}ANT{Enter}", true, true},
      {"y{Esc}", false, false},                             // the directory abandoned
      {"y{Enter}{Esc}", false, false},                      // the name abandoned
      {"y{Enter}no/such/ANT{Enter}{Enter}", false, false},  // the system refused
  };
  for (const auto& c : cases) {
    ConInstall(&con);
    con.ClearKeys();
    // A file saved by an earlier case would otherwise satisfy the check at the end of this one.
    std::remove(dir.File("ANT.he").c_str());
    AddElements(2);
    Model.ModelSaved = false;
    Shell.ModelDirectory = dir.Path();
    Shell.ModelName.clear();
    MenuChoice = MenuItem::Quit;
    // The bar already stands on Quit, so this Enter raises the question and the case's keys answer
    // it.
    const std::string keys = std::string("{Enter}") + c.keys;
    if (c.ends) {
      Drive(keys, [] { RunMenuLoop(); });
    } else {
      con.Type(keys);
      // The loop goes on after a save that was abandoned or refused, and the script runs out at
      // the menu.
      EXPECT_THROW(RunMenuLoop(), KeyScriptExhausted) << c.keys;
      EXPECT_EQ(Row(20), MenuRow("Quit.")) << c.keys;
      ExpectBarOn(20);
    }
    EXPECT_EQ(MenuChoice, MenuItem::Quit) << c.keys;
    EXPECT_EQ(Model.ElementCount, 2) << c.keys;
    EXPECT_EQ(Model.ModelSaved, c.saved) << c.keys;
    EXPECT_EQ(RegularFileExists(dir.File("ANT.he")), c.saved) << c.keys;
  }
}

TEST_F(MenuLoopTest, QuitOfTheEmptyMenuNeverAsksToSave) {
  Model.ModelSaved = false;  // for instance after the last element was deleted
  // The unsaved flag alone must not raise the question when there are no elements to lose.
  Drive("{Up}{Enter}", [] { RunMenuLoop(); });
  EXPECT_EQ(MenuChoice, MenuItem::Quit);
  EXPECT_EQ(Screen().find("Save"), std::string::npos);
}

TEST_F(MenuLoopTest, DeletingTheOnlyElementFallsBackToFiveItems) {
  AddElements(1);
  // Item 5, the proposed element 0, Y; then the menu of the empty model.
  con.Type("{Down}{Down}{Down}{Down}{Enter}{Enter}{Enter}");
  EXPECT_THROW(RunMenuLoop(), KeyScriptExhausted);
  EXPECT_EQ(Model.ElementCount, 0);
  // -1 stands for no current element.
  EXPECT_EQ(Model.CurrentElement, -1);
  EXPECT_EQ(Row(14), MenuRow("Quit."));
  EXPECT_EQ(Row(15).find("\u2580"), 22u);  // the frame closes under five items
  ExpectBarOn(10);                         // the empty menu has no Delete: the bar starts on 1

  ConInstall(&con);
  con.ClearKeys();
  AddElements(1);
  // The first round left -1 here, and AddElements does not change it.
  Model.CurrentElement = 0;
  MenuChoice = MenuItem::LoadModel;
  // Once the bar is back on item 1 of the short menu, Up wraps to Quit.
  Drive("{Down}{Down}{Down}{Down}{Enter}{Enter}{Enter}{Up}{Enter}", [] { RunMenuLoop(); });
  EXPECT_EQ(Model.ElementCount, 0);
  EXPECT_EQ(MenuChoice, MenuItem::Quit);  // Quit of the empty menu
}

TEST_F(MenuLoopTest, CheckNumberOfSegmentsWaitsForOneKey) {
  AddElements(1);
  MenuChoice = MenuItem::CheckSegments;
  con.Type("{Enter}");
  EXPECT_THROW(RunMenuLoop(), KeyScriptExhausted);
  EXPECT_NE(Screen().find("Press any key..."), std::string::npos) << Screen();

  ConInstall(&con);
  con.ClearKeys();
  con.ResetBeeps();
  MenuChoice = MenuItem::CheckSegments;
  // An extended key is discarded whole: its code does not reach the menu.
  Drive("{Enter}{Left}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Enter}", [] { RunMenuLoop(); });
  EXPECT_EQ(MenuChoice, MenuItem::Quit);
  EXPECT_EQ(con.Beeps(), 0);
}

TEST_F(MenuLoopTest, CheckNumberOfSegmentsListsTheFindingsBelowTheTotal) {
  // Two wires crossing between their nodes.
  Model.NominalSegmentLength = 0.3f;
  // Each wire is 0.9 m long, so 0.3 m gives three segments apiece and six in all. They cross at
  // (0, 0, 1), halfway along both, which lies in the middle segment and not at an end.
  const Vector3 ends[2][2] = {{{-0.45f, 0, 1}, {0.45f, 0, 1}}, {{0, -0.45f, 1}, {0, 0.45f, 1}}};
  for (const auto& e : ends) {
    const int i = Model.ElementCount++;
    MajorElement& wire = Model.Elements[i];
    wire.NodeCount = 2;
    wire.Nodes[0] = e[0];
    wire.Nodes[1] = e[1];
    wire.Wire.RadiusStart = wire.Wire.RadiusEnd = 0.001f;
    // Segmented explicitly, because the element was filled in by hand and has no chords yet.
    SegmentElement(wire, Model.ChordsA[i], Model.ChordsB[i], true);
  }
  MenuChoice = MenuItem::CheckSegments;
  con.Type("{Enter}");
  EXPECT_THROW(RunMenuLoop(), KeyScriptExhausted);
  EXPECT_EQ(Row(1).substr(0, 33), "The total number of segments is 6") << Screen();
  EXPECT_EQ(Row(2).substr(0, 46), "Error: element 0 segment 2: crosses element 1 ");
  // The finding is wider than the screen and runs on here, which pushes the prompt to row 4.
  EXPECT_EQ(Row(3).substr(0, 16), "0.0003 m)       ");  // the finding's second row
  EXPECT_EQ(Row(4).substr(0, 16), "Press any key...");
}

}  // namespace
