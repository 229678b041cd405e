/*
 * Runs SaveModel, AskSaveModel and WriteModelFiles on a model held in Model and checks the bytes,
 * names and modes of the resulting files, the messages and the Shell state. The fixture fills in
 * three elements and points the directory prompt at a scratch directory; scripted keys then answer
 * the directory, name and overwrite prompts in that order. Several tests check that a model's
 * files are replaced together or not at all: for a write-protected file, a failed write and a
 * process that ends midway. For the last, a child process saves and the parent loads what is left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "model/store.h"
#include "modelfiles/element_record.h"
#include "modelfiles/model_files.h"
#include "platform/files.h"
#include "tests/modelfiles/blocked_write.h"
#include "tests/support/record_bytes.h"
#include "tests/support/console_fixture.h"

namespace {

class SaveTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    Shell.ModelDirectory = dir.Path();
    Model.NominalSegmentLength = 0.05f;
    Model.ElementCount = 3;
    MajorElement& wire = Model.Elements[0];
    wire.NodeCount = 2;
    wire.StartCorner = 1234;
    wire.Wire.RadiusStart = 0.001f;
    wire.Wire.RadiusEnd = 0.0025f;
    // Wire.Unused goes into the file like any other field, and distinctive values make a dropped
    // or cleared copy visible.
    const uint8_t unused[4] = {0xDE, 0xAD, 0xBE, 0xEF};
    std::copy(unused, unused + 4, wire.Wire.Unused);
    wire.Wire.WireVector = {0, 0, -1};
    wire.Nodes[1] = {0, 0, 1};
    wire.Nodes[7] = {7.5f, -7.5f, 7};  // stale, beyond the node count
    wire.Subdivisions[0] = 20;
    MajorElement& plate = Model.Elements[1];
    plate.NodeCount = 4;
    plate.StartCorner = 2;
    plate.Plate.AxisU = {0.6f, 0.8f, 0};
    plate.Nodes[1] = {1, 0, 0};
    plate.Nodes[2] = {1, 2, 0};
    plate.Nodes[3] = {0, 2, 0};
    Model.Elements[2] = wire;
    Model.Elements[2].Nodes[0] = {3, 3, 3};
    Model.ModelSaved = false;
  }

  std::string Read(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(dir.File(name), bytes)) << name;
    return bytes;
  }

  TempDir dir;
};

TEST_F(SaveTest, WritesTheRecordsAndTheLengthByteForByte) {
  SaveOutcome outcome = SaveOutcome::Failed;
  Drive("{Enter}ANT{Enter}", [&] { outcome = SaveModel(); });
  std::string he = Read("ANT.he");
  ASSERT_EQ(he.size(), 834u);
  // 0.05 as a 32-bit float is 3D4CCCCD, stored low byte first.
  EXPECT_EQ(Read("ANT.seg"), std::string("\xCD\xCC\x4C\x3D", 4));
  EXPECT_FLOAT_EQ(GetReal(Read("ANT.seg"), 0), 0.05f);
  for (int i = 0; i < 3; ++i) {
    const MajorElement& e = Model.Elements[i];
    // The fields of a record add up to its 278 bytes: two 16-bit numbers, 24 bytes of wire or
    // plate data, 10 subdivision bytes, and 10 nodes and 10 spans of 12 bytes each.
    const size_t base = static_cast<size_t>(i) * MajorElementBytes;
    EXPECT_EQ(Get16(he, base), e.NodeCount);
    EXPECT_EQ(Get16(he, base + 2), e.StartCorner);
    // Runs over every slot and not just the node count, so the stale node 7 of a wire has to be in
    // the file too.
    for (int s = 0; s < MaxNodes; ++s) {
      EXPECT_EQ(static_cast<uint8_t>(he[base + 28 + s]), e.Subdivisions[s]);
      EXPECT_EQ(GetReal(he, base + NodeOffset(s)), e.Nodes[s].x);
      EXPECT_EQ(GetReal(he, base + NodeOffset(s) + 4), e.Nodes[s].y);
      EXPECT_EQ(GetReal(he, base + NodeOffset(s) + 8), e.Nodes[s].z);
      EXPECT_EQ(GetReal(he, base + SpanOffset(s) + 8), e.Spans[s].z);
    }
  }
  EXPECT_FLOAT_EQ(GetReal(he, 4), 0.001f);
  EXPECT_FLOAT_EQ(GetReal(he, 8), 0.0025f);
  EXPECT_EQ(he.substr(12, 4), "\xDE\xAD\xBE\xEF");
  EXPECT_FLOAT_EQ(GetReal(he, 24), -1);
  // The plate's axis starts at offset 4 of its record, on the bytes where a wire keeps its radii.
  EXPECT_FLOAT_EQ(GetReal(he, 278 + 4), 0.6f);
  EXPECT_FLOAT_EQ(GetReal(he, 278 + 8), 0.8f);
  EXPECT_TRUE(Model.ModelSaved);
  EXPECT_EQ(outcome, SaveOutcome::Saved);
  EXPECT_EQ(Shell.ModelName, "ANT");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2)
      << "nothing but the two files stays behind";
}

TEST_F(SaveTest, TheNextMenuSaysWhereTheModelWentNamingEveryFileWritten) {
  int16_t choice = 1;
  std::string items[] = {"Save model.", "Quit."};
  // The menu as it waits for its first key.
  auto menuRow24 = [&] {
    ConInstall(&con);
    // With no keys to read, ChooseOption throws at its first wait and leaves the screen as the
    // user would see it.
    con.ClearKeys();
    EXPECT_THROW(ChooseOption(2, items, choice, "MENU"), KeyScriptExhausted);
    return std::make_pair(Row(24), Cell(1, 24).Foreground);
  };
  // A model of perfect wires: the .he and the .seg.
  Drive("{Enter}ANT{Enter}", [&] { SaveModel(); });
  // The row is compared padded to 80 columns, so the note, scratch path included, has to fit in
  // them.
  const std::string note = "Saved as " + dir.Path() + "/ANT.he and .seg";
  EXPECT_EQ(menuRow24(), std::make_pair(note + std::string(80 - note.size(), ' '), uint8_t{LightGreen}));
  // Once: the next menu has no note.
  EXPECT_EQ(menuRow24().first, std::string(80, ' '));
  // An .elec written beside them (one from an earlier save is rewritten) is named too.
  std::string error;
  ASSERT_TRUE(WriteFileReplacing(dir.File("ANT.elec"), "", error)) << error;
  Drive("{Enter}ANT{Enter}Y", [&] { SaveModel(); });
  EXPECT_EQ(menuRow24().first.rfind("Saved as " + dir.Path() + "/ANT.he, .seg and .elec", 0), 0u) << Screen();
}

TEST_F(SaveTest, AsksBeforeWritingOverAndEscEndsTheCommand) {
  std::ofstream(dir.File("ANT.he")) << "old model";
  std::ofstream(dir.File("ANT.seg")) << "old!";
  // The row that writes comes last, because it changes the files and sets Model.ModelSaved, which
  // the earlier rows expect untouched.
  const struct {
    const char* keys;
    bool written;
  } cases[] = {
      {"{Enter}ANT{Enter}{Enter}{Esc}", false},  // the default N, then Esc in the name field
      {"{Enter}ANT{Enter}n{Esc}", false},
      {"{Esc}", false},
      {"{Enter}ANT{Enter}y", true},
  };
  for (const auto& c : cases) {
    // The name field is prefilled from Shell.ModelName, so it is emptied for the scripts that type
    // ANT.
    Shell.ModelName = "";
    ConClearScreen();
    SaveOutcome outcome = SaveOutcome::Failed;
    Drive(c.keys, [&] { outcome = SaveModel(); });
    EXPECT_EQ(Read("ANT.he").size(), c.written ? 834u : 9u) << c.keys;
    EXPECT_EQ(Read("ANT.seg").size(), 4u) << c.keys;
    EXPECT_EQ(Model.ModelSaved, c.written) << c.keys;
    EXPECT_EQ(outcome == SaveOutcome::Saved, c.written) << c.keys;
  }
  ConClearScreen();
  Shell.ModelName = "ANT";
  con.Type("{Enter}{Enter}");
  // The script ends at the overwrite question, so the exception leaves all the prompts on the
  // screen to be compared.
  EXPECT_THROW(SaveModel(), KeyScriptExhausted);
  EXPECT_EQ(Row(2).substr(0, 27), "Directory for model files: ");
  EXPECT_EQ(Cell(1, 2).Foreground, LightGreen);
  EXPECT_EQ(Row(3), std::string(80, ' '));
  EXPECT_EQ(Row(4).substr(0, 50), "Save model under (filename without extension): ANT");
  EXPECT_EQ(Row(5).substr(0, 42), "Do you want to write over old ANT - (N/Y)?");
}

// A model loaded from ANT.HE is saved as ANT: its own files are written
// over after the question, not a second model beside them. (Drive fails on
// keys left over or missing, so the script tells whether it was asked.)
TEST_F(SaveTest, WritesOverTheModelFilesWhateverTheirCase) {
  using Names = std::vector<std::string>;
  // An existing file is reused under the name it has, in whatever case. When ANT.HE and ANT.he
  // both exist, the exact .he is the one written, and the model gets a new ANT.seg. With ANT.SEG
  // alone the overwrite question does not come, as the last script shows by having no answer for
  // it, yet the length is still written into that file.
  const struct {
    Names onDisc;
    const char* keys;
    Names after;    // every file afterwards, sorted
    Names written;  // those holding the saved model
  } cases[] = {
      {{"ANT.HE", "ANT.SEG"}, "{Enter}{Enter}y", {"ANT.HE", "ANT.SEG"}, {"ANT.HE", "ANT.SEG"}},
      {{"ANT.HE", "ANT.SEG"}, "{Enter}{Enter}{Enter}{Esc}", {"ANT.HE", "ANT.SEG"}, {}},
      {{"ANT.He", "ant.seg"}, "{Enter}{Enter}y", {"ANT.He", "ant.seg"}, {"ANT.He", "ant.seg"}},
      {{"ANT.HE", "ANT.he"}, "{Enter}{Enter}y", {"ANT.HE", "ANT.he", "ANT.seg"}, {"ANT.he", "ANT.seg"}},
      {{"ANT.SEG"}, "{Enter}{Enter}", {"ANT.SEG", "ANT.he"}, {"ANT.SEG", "ANT.he"}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(dir.Path());
    std::filesystem::create_directory(dir.Path());
    for (const std::string& name : c.onDisc) std::ofstream(dir.File(name)) << "old";
    Shell.ModelName = "ANT";
    ConClearScreen();
    Drive(c.keys, [] { SaveModel(); });
    Names after, written;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      after.push_back(entry.path().filename());
    }
    std::sort(after.begin(), after.end());
    for (const std::string& name : after) {
      // Any content but "old" counts as written by the save, which covers new files as well.
      if (Read(name) != "old") written.push_back(name);
    }
    EXPECT_EQ(after, c.after) << c.onDisc[0] << " " << c.keys;
    EXPECT_EQ(written, c.written) << c.onDisc[0] << " " << c.keys;
  }
}

TEST_F(SaveTest, AFailureIsReportedAndLeavesTheOldModelWhole) {
  std::ofstream(dir.File("ANT.he")) << "old model";
  std::ofstream(dir.File("ANT.seg")) << "old!";
  // A directory where the new length file would be written makes the
  // second file fail after the first one was complete.
  Shell.ModelName = "ANT";
  {
    blocked_write::Blocked blocked(dir.Path());
    Drive("{Enter}{Enter}y{Enter}", [] { SaveModel(); });
  }
  // The new ANT.he was complete when the second file failed, so it must not have taken the old
  // one's place yet: the old files are replaced after both new ones are written.
  EXPECT_EQ(Read("ANT.he"), "old model");
  EXPECT_EQ(Read("ANT.seg"), "old!");
  EXPECT_FALSE(Model.ModelSaved);
  EXPECT_NE(Screen().find("# The model could not be saved as " + dir.Path() + "/ANT: File exists."),
            std::string::npos)
      << Screen();
  EXPECT_NE(Screen().find("Press any key to proceed..."), std::string::npos);
  // Besides the old files a directory may remain, being the obstacle; a leftover temporary file
  // would fail here.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    const std::string name = entry.path().filename();
    EXPECT_TRUE(name == "ANT.he" || name == "ANT.seg" || entry.is_directory()) << name;
  }

  // A name the system refuses.
  Shell.ModelName = "";
  ConClearScreen();
  Drive("{Enter}no/such/ANT{Enter}{Enter}", [] { SaveModel(); });
  EXPECT_FALSE(Model.ModelSaved);
  const std::string message = "# The model could not be saved as " + dir.Path() +
                              "/no/such/ANT: No such file or directory.";
  EXPECT_EQ(Rows(5, 6).substr(0, message.size()), message);
  EXPECT_EQ(Cell(1, 5).Foreground, LightMagenta);
}

TEST_F(SaveTest, ModelNotSavedQuestion) {
  // Enter on the question means yes, so the second row reaches the directory field and leaves it
  // with Esc; the third gets as far as the name field. Both count as abandoned, which a caller can
  // tell from the plain no. The saving row comes last because Model.ModelSaved stays true after
  // it.
  const struct {
    const char* keys;
    SaveOutcome outcome;
  } cases[] = {
      {"n", SaveOutcome::Declined},
      {"{Enter}{Esc}", SaveOutcome::Abandoned},
      {"y{Enter}{Esc}", SaveOutcome::Abandoned},
      {"{Enter}{Enter}ANT{Enter}", SaveOutcome::Saved},
  };
  for (const auto& c : cases) {
    ConClearScreen();
    SaveOutcome outcome = SaveOutcome::Failed;
    Drive(c.keys, [&] { outcome = AskSaveModel(); });
    EXPECT_EQ(outcome, c.outcome) << c.keys;
    EXPECT_EQ(Model.ModelSaved, c.outcome == SaveOutcome::Saved) << c.keys;
    EXPECT_EQ(RegularFileExists(dir.File("ANT.he")), c.outcome == SaveOutcome::Saved) << c.keys;
    EXPECT_EQ(Row(1).substr(0, 29), "Model not saved. Save - (Y/N)") << c.keys;
  }
}

// A companion that differs only in case but belongs to another model file
// of the directory is that model's: the save writes a file of its own.
TEST_F(SaveTest, NeverWritesIntoAnotherModelsCompanion) {
  using Names = std::vector<std::string>;
  // In the first row ANT.SEG goes with ANT.he by its base name, so saving ant creates ant.seg; the
  // second row is the reverse. In the third no ant.he exists to claim ant.SEG, so ANT writes into
  // it.
  const struct {
    Names onDisc;
    const char* name;
    Names written;  // the files holding the saved model, sorted
  } cases[] = {
      {{"ANT.he", "ANT.SEG", "ant.he"}, "ant", {"ant.he", "ant.seg"}},
      {{"ANT.he", "ant.seg", "ant.he"}, "ANT", {"ANT.he", "ANT.seg"}},
      {{"ANT.he", "ant.SEG"}, "ANT", {"ANT.he", "ant.SEG"}},  // its own, differing in case
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(dir.Path());
    std::filesystem::create_directory(dir.Path());
    for (const std::string& name : c.onDisc) std::ofstream(dir.File(name)) << "old";
    Shell.ModelName = c.name;
    ConClearScreen();
    Drive("{Enter}{Enter}y", [] { SaveModel(); });
    Names written;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      if (Read(entry.path().filename()) != "old") written.push_back(entry.path().filename());
    }
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, c.written) << c.name << " beside " << c.onDisc[1];
  }
}

// A write-protected file is refused by name; a writable one keeps its mode;
// a symbolic link keeps naming the file that now holds the model.
TEST_F(SaveTest, KeepsModesRefusesWriteProtectedFilesAndWritesThroughLinks) {
  namespace fs = std::filesystem;
  std::ofstream(dir.File("ANT.he")) << "old model";
  std::ofstream(dir.File("ANT.seg")) << "old!";
  Shell.ModelName = "ANT";
  const struct {
    const char* file;
    fs::perms mode;
  } protectedCases[] = {{"ANT.he", fs::perms(0444)}, {"ANT.seg", fs::perms(0440)}};
  for (const auto& c : protectedCases) {
    // Replacing a file by a rename needs rights on the directory and none on the file, so the
    // protection has to be looked for before anything is replaced. Protecting the .seg must keep
    // the .he from changing as well.
    fs::permissions(dir.File(c.file), c.mode);
    ConClearScreen();
    Drive("{Enter}{Enter}y{Enter}", [] { SaveModel(); });
    EXPECT_NE(Rows(1, ScreenRows).find("# The model could not be saved as " + dir.Path() + "/ANT: " + dir.File(c.file) +
                            " is write-protected."),
              std::string::npos)
        << Screen();
    EXPECT_EQ(Read("ANT.he"), "old model");
    EXPECT_EQ(Read("ANT.seg"), "old!");
    EXPECT_EQ(fs::status(dir.File(c.file)).permissions(), c.mode);
    EXPECT_FALSE(Model.ModelSaved);
    fs::permissions(dir.File(c.file), fs::perms(0644));
  }

  // The replacement is a new file and would get default modes; two unlike modes show that each is
  // carried over.
  fs::permissions(dir.File("ANT.he"), fs::perms(0640));
  fs::permissions(dir.File("ANT.seg"), fs::perms(0600));
  ConClearScreen();
  Drive("{Enter}{Enter}y", [] { SaveModel(); });
  EXPECT_EQ(Read("ANT.he").size(), 834u);
  EXPECT_EQ(fs::status(dir.File("ANT.he")).permissions(), fs::perms(0640));
  EXPECT_EQ(fs::status(dir.File("ANT.seg")).permissions(), fs::perms(0600));

  fs::create_directory(dir.File("kept"));
  fs::rename(dir.File("ANT.he"), dir.File("kept/real.he"));
  fs::create_symlink("kept/real.he", dir.File("ANT.he"));
  // Puts the old text back, so that the 834 bytes found below come from the save through the link.
  std::ofstream(dir.File("kept/real.he")) << "old model";
  ConClearScreen();
  Drive("{Enter}{Enter}y", [] { SaveModel(); });
  // A rename onto the link itself would turn it into a plain file, so the save has to replace the
  // file it points to.
  EXPECT_TRUE(fs::is_symlink(dir.File("ANT.he")));
  EXPECT_EQ(Read("kept/real.he").size(), 834u);
  EXPECT_TRUE(Model.ModelSaved);
}

// The .elec goes with the other two: a write-protected one keeps the
// whole save from happening, a writable one is replaced with them.
TEST_F(SaveTest, TheElecFileIsSavedWithTheOthersOrNoneIs) {
  namespace fs = std::filesystem;
  std::ofstream(dir.File("ANT.he")) << "old model";
  std::ofstream(dir.File("ANT.seg")) << "old!";
  std::ofstream(dir.File("ANT.elec")) << "KORVANEX electrical model, version 1\n";
  fs::permissions(dir.File("ANT.elec"), fs::perms(0444));
  Shell.ModelName = "ANT";
  Model.Electrical.Material.Kind = MaterialKind::Brass;
  Drive("{Enter}{Enter}y{Enter}", [] { SaveModel(); });
  EXPECT_NE(Rows(1, ScreenRows).find(dir.File("ANT.elec") + " is write-protected."), std::string::npos) << Screen();
  EXPECT_EQ(Read("ANT.he"), "old model");
  EXPECT_EQ(Read("ANT.seg"), "old!");
  EXPECT_FALSE(Model.ModelSaved);
  fs::permissions(dir.File("ANT.elec"), fs::perms(0640));
  ConClearScreen();
  Drive("{Enter}{Enter}y", [] { SaveModel(); });
  EXPECT_EQ(Read("ANT.he").size(), 834u);
  EXPECT_EQ(Read("ANT.elec"), "KORVANEX electrical model, version 1\nmaterial brass\n");
  EXPECT_EQ(fs::status(dir.File("ANT.elec")).permissions(), fs::perms(0640));
  EXPECT_TRUE(Model.ModelSaved);
}

// The save is ended, as a crash would end it, after each of its steps in
// turn: before, between and after the renames. The next load of the
// directory finds the whole old model or the whole new one, and nothing of
// the save is left to be listed.
int stepsBeforeTheEnd = 0;

// Counts down on each step the writer reports: a start value of 1 ends the process at the first.
// _exit runs no destructors and no exit handlers, so the save cannot tidy up after itself.
void EndAfterSteps(WriteStep) {
  if (--stepsBeforeTheEnd == 0) _exit(0);
}

TEST_F(SaveTest, ASaveEndedAtAnyStepLeavesTheOldModelOrTheNew) {
  std::string error;
  ASSERT_TRUE(WriteModelFiles(dir.Path(), "ANT", error)) << error;  // the old model: 3 elements
  const std::string oldModel = Read("ANT.he");
  auto newModelInMemory = [] {
    ResetModelStore();
    Model.ElementCount = MaxElements;
    for (int i = 0; i < MaxElements; ++i) {
      MajorElement& e = Model.Elements[i];
      e.NodeCount = 2;
      e.Nodes[0] = {0, static_cast<float>(i), 0};
      e.Nodes[1] = {0, static_cast<float>(i), 1};
      e.Wire.RadiusStart = e.Wire.RadiusEnd = 0.001f;
    }
    Model.NominalSegmentLength = 0.25f;
  };
  newModelInMemory();
  const std::string newModel = EncodeElementFile(Model.Elements, MaxElements);
  // Journal started, files written, journal recorded, two renames, finished.
  for (int steps = 1; steps <= 6; ++steps) {
    // Each pass starts from the old pair again, since the pass before may have left the new model
    // on disc.
    ASSERT_TRUE(WriteFilesReplacing({{dir.File("ANT.he"), oldModel}, {dir.File("ANT.seg"), SegmentLengthBytes(0.05f)}},
                                    error));
    // The load at the end of a pass replaced the model in memory, so the one to save is built
    // again before the fork copies it.
    newModelInMemory();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      stepsBeforeTheEnd = steps;
      ObserveWriteSteps(EndAfterSteps);
      WriteModelFiles(dir.Path(), "ANT", error);
      // Reached if the save returned with steps to spare. Status 1 makes the check in the parent
      // fail, and leaving here keeps the child from running on through the test.
      _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save did not reach step " << steps;

    ResetModelStore();
    Shell.ModelDirectory = dir.Path();
    ConClearScreen();
    Drive("{Enter}{Enter}", [] { LoadModel(); });
    // The recorded journal is the turning point. After step 3 no file has been renamed and after
    // step 4 just one has, yet the new model is expected: the load has to finish the renames from
    // the journal. After steps 1 and 2 the old files stand and the save's leftovers are dropped.
    const bool recorded = steps >= 3;
    EXPECT_EQ(Model.ElementCount, recorded ? MaxElements : 3) << "ended after step " << steps;
    EXPECT_FLOAT_EQ(Model.NominalSegmentLength, recorded ? 0.25f : 0.05f) << steps;
    EXPECT_EQ(Read("ANT.he"), recorded ? newModel : oldModel) << steps;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      left.push_back(entry.path().filename());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"ANT.he", "ANT.seg"})) << steps;
  }
}

}  // namespace
