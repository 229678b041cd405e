/*
 * Runs LoadModel through a scripted console over a scratch directory and checks what it leaves in
 * Model, in Shell, on the screen and on disc. The tests write model files as raw bytes, often put
 * another model in memory first, and then send the keys that answer the prompts in order:
 * directory, file, merge, save. The keys are part of the expectation, since a question asked or
 * left out puts the script out of step. Model and Shell are global, so tests with several rows
 * reset the store before each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>

#include <sys/fsuid.h>
#include <unistd.h>

#include "model/store.h"
#include "modelfiles/model_files.h"
#include "platform/files.h"
#include "tests/modelfiles/blocked_write.h"
#include "tests/support/model_directory_fixture.h"
#include "tests/support/record_bytes.h"
#include "tests/support/console_fixture.h"

namespace {

const std::string Triangle = PlateRecord({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});

// Wire i stands at x = i and is 1 m tall, while the wires made by ModelInMemory stand at y = i and
// are 2 m tall, so a test can tell from the nodes where an element came from.
std::string Wires(int count) {
  std::string file;
  for (int i = 0; i < count; ++i) {
    file += WireRecord({static_cast<float>(i), 0, 0}, {static_cast<float>(i), 0, 1}, 0.01f, 0.01f);
  }
  return file;
}

class LoadTest : public ModelDirectoryTest {
 protected:
  // A snapshot of names and contents; comparing two of them shows a file added, removed or
  // altered. Each entry is read as a file, so the directory should hold no subdirectory when this
  // is called.
  std::map<std::string, std::string> Files() {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      files[entry.path().filename()] = Read(entry.path().filename());
    }
    return files;
  }
  // A model of `count` wires in memory, as if entered by hand.
  void ModelInMemory(int count, float length, bool saved) {
    Model.ElementCount = static_cast<int16_t>(count);
    for (int i = 0; i < count; ++i) {
      MajorElement& e = Model.Elements[i];
      e.NodeCount = 2;
      e.Nodes[0] = {0, static_cast<float>(i), 0};
      e.Nodes[1] = {0, static_cast<float>(i), 2};
      e.Wire.RadiusStart = e.Wire.RadiusEnd = 0.003f;
      e.Subdivisions[0] = 7;
    }
    Model.NominalSegmentLength = length;
    Model.SegmentLengthGiven = true;
    Model.ModelSaved = saved;
    // An empty model has no current element: with a count of 0 this is -1, the value LoadModel is
    // expected to leave for an empty file too.
    Model.CurrentElement = static_cast<int16_t>(count - 1);
    Shell.ModelName = "OLD";
  }
  // The directory field is accepted and the first listed file chosen.
  void Load(const std::string& keys) {
    Drive("{Enter}{Enter}" + keys, [&] { outcome = LoadModel(); });
  }
  LoadOutcome outcome = LoadOutcome::NotLoaded;
  // Everything the screen showed, as one text.
  std::string Shown() const { return Rows(1, ScreenRows); }
};

// A model whose file name holds a control character would give that name
// to the decks written from it: the load refuses it and says why.
TEST_F(LoadTest, AModelNamedWithAControlCharacterIsRefused) {
  Write("out new\nline.he", Wires(1));
  Write("out new\nline.seg", SegmentLengthBytes(0.3f));
  ModelInMemory(2, 0.5f, true);
  Load("{Enter}");
  EXPECT_EQ(outcome, LoadOutcome::NotLoaded);
  EXPECT_NE(Shown().find("# out new\\nline.he cannot be loaded: a model's name cannot hold control "
                         "characters (a line end, Esc, ...)."),
            std::string::npos)
      << Screen();
  EXPECT_EQ(Model.ElementCount, 2);
  EXPECT_EQ(Shell.ModelName, "OLD");
}

TEST_F(LoadTest, AHandWrittenModelLoadsAndIsSegmented) {
  std::string wire = WireRecord({0, 0, 0}, {0, 0, 1}, 0.002f, 0.004f, '\x3C');
  Write("ANT.he", wire + Triangle);
  Write("ANT.seg", SegmentLengthBytes(0.3f));
  Load("");
  ASSERT_EQ(Model.ElementCount, 2);
  const MajorElement& w = Model.Elements[0];
  EXPECT_EQ(w.NodeCount, 2);
  EXPECT_FLOAT_EQ(w.Nodes[1].z, 1);
  EXPECT_FLOAT_EQ(w.Wire.RadiusStart, 0.002f);
  EXPECT_FLOAT_EQ(w.Wire.RadiusEnd, 0.004f);
  EXPECT_EQ(w.Subdivisions[0], 4);  // 1 m at 0.3 m
  const MajorElement& p = Model.Elements[1];
  EXPECT_EQ(p.NodeCount, 3);
  // The sides are 1, 1.414 and 1 m long; divided by 0.3 that is 3.33, 4.71 and 3.33, rounded up to
  // 4, 5 and 4.
  EXPECT_EQ(p.Subdivisions[0], 4);
  EXPECT_EQ(p.Subdivisions[1], 5);
  EXPECT_EQ(p.Subdivisions[2], 4);
  EXPECT_EQ(Model.ChordsA[1].ChordCount, 3);
  EXPECT_EQ(Model.ChordsB[1].ChordCount, 3);
  EXPECT_FLOAT_EQ(Model.NominalSegmentLength, 0.3f);
  EXPECT_TRUE(Model.ModelSaved);
  EXPECT_TRUE(Model.SegmentLengthGiven);
  EXPECT_EQ(Model.CurrentElement, 1);
  EXPECT_EQ(outcome, LoadOutcome::Loaded);
  EXPECT_EQ(Shell.ModelName, "ANT");
  EXPECT_EQ(Read("ANT.he"), wire + Triangle) << "a current model is only read";
}

TEST_F(LoadTest, AnOlderModelIsConvertedOnDisc) {
  const std::string plate = PlateRecord({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}, 0, '\x01');
  // A zero radius is refused in a current file; here both 7 and 0 give way to a radius worked out
  // from the segment length.
  Write("ANT.he", WireRecord({0, 0, 0}, {0, 0, 1}, 7, 7) + plate + WireRecord({1, 0, 0}, {1, 1, 0}, 0, 0));
  std::string sl(3 * 252, '\x22');
  // The first record's 49 is above the limit of 48 and is passed over with its 0.9; the second,
  // with 48, supplies 0.25.
  Put16(sl, 0, 49);
  PutReal(sl, 146, 0.9f);
  Put16(sl, 252, 48);
  PutReal(sl, 252 + 146, 0.25f);
  Write("ANT.sl", sl);
  // The conversion removes this file although its extension is in capitals and its 500 bytes are
  // mere filler.
  Write("ANT.PL", std::string(500, '\x33'));
  Load("");

  EXPECT_EQ(Read("ANT.seg"), SegmentLengthBytes(0.25f));
  EXPECT_FALSE(std::filesystem::exists(dir.File("ANT.sl")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("ANT.PL")));
  // The radius whose circumference equals the segment length: 0.25 / 6.2832 is about 0.0398 m.
  const float radius = static_cast<float>(0.25L / (2 * std::numbers::pi_v<long double>));
  std::string he = Read("ANT.he");
  ASSERT_EQ(he.size(), 3u * 278);
  for (size_t record : {0u, 2u}) {
    EXPECT_FLOAT_EQ(GetReal(he, record * 278 + 4), radius) << record;
    EXPECT_FLOAT_EQ(GetReal(he, record * 278 + 8), radius) << record;
    EXPECT_FLOAT_EQ(Model.Elements[record].Wire.RadiusStart, radius);
    EXPECT_FLOAT_EQ(Model.Elements[record].Wire.RadiusEnd, radius);
  }
  EXPECT_EQ(he.substr(278, 278), plate) << "a plate record is written back as it was";
  EXPECT_FLOAT_EQ(Model.NominalSegmentLength, 0.25f);
  EXPECT_EQ(Model.ElementCount, 3);
  EXPECT_TRUE(Model.ModelSaved);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

TEST_F(LoadTest, AnOlderModelTheDiscWillNotTakeLoadsUnsaved) {
  const std::string he = WireRecord({0, 0, 0}, {0, 0, 1}, 7, 7);
  Write("ANT.he", he);
  // A leading number of 0 is within the limit of 48, so this record's length is used.
  std::string sl(252, '\0');
  PutReal(sl, 146, 0.25f);
  Write("ANT.sl", sl);
  // A directory in the way of the new length file.
  {
    blocked_write::Blocked blocked(dir.Path());
    Load("{Enter}");
  }
  EXPECT_NE(Shown().find("# The older model " + dir.Path() + "/ANT.he could not be brought to the current form: "
                         "File exists."),
            std::string::npos)
      << Screen();
  EXPECT_EQ(Read("ANT.he"), he);
  EXPECT_EQ(Read("ANT.sl"), sl);
  EXPECT_FALSE(std::filesystem::exists(dir.File("ANT.seg")));
  // The converted model is in memory all the same. It counts as unsaved because the disc still
  // holds the older form.
  EXPECT_EQ(Model.ElementCount, 1);
  EXPECT_FLOAT_EQ(Model.NominalSegmentLength, 0.25f);
  EXPECT_FALSE(Model.ModelSaved);
}

TEST_F(LoadTest, ReplaceOrMerge) {
  // The limit of 160 elements decides what is asked: 150 + 10 just fits and a merge is offered,
  // 150 + 11 does not fit and the file can only replace the model. Replacing an unsaved model asks
  // about saving it first; a merge loses nothing and does not ask. With no elements in memory
  // neither question comes, whatever the saved flag says.
  const struct {
    const char* what;
    int inMemory;
    bool saved;
    int inFile;
    std::string keys;
    int count;        // elements afterwards
    bool merged;      // the loaded ones follow the old ones
    const char* line;  // shown on the screen
  } cases[] = {
      {"150 + 10 offers the merge", 150, true, 10, "{Enter}", 160, true, "Merge with current model - (Y/N)? Y"},
      {"150 + 11 cannot merge", 150, true, 11, "{Enter}", 11, false,
       "Merge with current model not possible: too many major elements."},
      {"150 + 11 unsaved asks to save", 150, false, 11, "{Enter}n", 11, false,
       "Press any key to proceed...Model not saved. Save - (Y/N)? N"},
      {"3 into 5", 5, false, 3, "y", 8, true, "Merge with current model - (Y/N)? Y"},
      {"N replaces", 5, true, 3, "n", 3, false, "Merge with current model - (Y/N)? N"},
      {"N unsaved asks to save", 5, false, 3, "nn", 3, false, "Model not saved. Save - (Y/N)? N"},
      {"empty file into an empty model", 0, true, 0, "", 0, false, ""},
      {"an empty model is replaced without a question", 0, false, 3, "", 3, false, ""},
      {"empty file replaces", 4, true, 0, "n", 0, false, "Merge with current model - (Y/N)? N"},
  };
  for (const auto& c : cases) {
    ResetModelStore();
    Shell.ModelDirectory = dir.Path();
    ModelInMemory(c.inMemory, 0.5f, c.saved);
    Write("NEW.he", Wires(c.inFile));
    Write("NEW.seg", SegmentLengthBytes(0.2f));
    ConClearScreen();
    Load(c.keys);
    ASSERT_EQ(Model.ElementCount, c.count) << c.what;
    EXPECT_NE(Shown().find(c.line), std::string::npos) << c.what << "\n" << Screen();
    EXPECT_EQ(Model.CurrentElement, c.count - 1) << c.what;
    // A merge keeps the segment length of the model in memory, 0.5; a replacement takes the file's
    // 0.2.
    EXPECT_FLOAT_EQ(Model.NominalSegmentLength, c.merged ? 0.5f : 0.2f) << c.what;
    // No file holds the merged elements, so a merge leaves the model unsaved even when the old one
    // was saved.
    EXPECT_EQ(Model.ModelSaved, !c.merged) << c.what;
    EXPECT_EQ(Shell.ModelName, "NEW") << c.what;
    // Loaded elements follow the old ones: 3 merged into 5 become elements 5, 6 and 7, and element
    // 4 is still a 2 m wire.
    const int first = c.merged ? c.inMemory : 0;
    if (c.merged) {
      EXPECT_FLOAT_EQ(Model.Elements[first - 1].Nodes[1].z, 2) << c.what;
    }
    for (int i = 0; i < c.inFile; ++i) {
      EXPECT_FLOAT_EQ(Model.Elements[first + i].Nodes[0].x, static_cast<float>(i)) << c.what;
    }
    EXPECT_TRUE(Model.SegmentLengthGiven) << c.what;
    std::filesystem::remove(dir.File("NEW.he"));
  }
}

TEST_F(LoadTest, AWantedSaveThatDoesNotHappenKeepsTheModel) {
  // The n declines the merge and the y asks for the save; what follows answers the save's own
  // prompts. In the second row the last two Enters end the name and dismiss the error message. The
  // load goes on after a completed save and otherwise gives up, since replacing the model then
  // would lose it.
  const struct {
    const char* keys;
    bool replaced;
  } cases[] = {
      {"ny{Esc}", false},                        // Esc in the save's directory field
      {"ny{Enter}no/such/OLD{Enter}{Enter}", false},  // the save failed
      {"ny{Enter}KEPT{Enter}", true},
  };
  for (const auto& c : cases) {
    ResetModelStore();
    Shell.ModelDirectory = dir.Path();
    ModelInMemory(5, 0.5f, false);
    Write("NEW.he", Wires(3));
    Write("NEW.seg", SegmentLengthBytes(0.2f));
    Load(c.keys);
    EXPECT_EQ(Model.ElementCount, c.replaced ? 3 : 5) << c.keys;
    EXPECT_EQ(RegularFileExists(dir.File("KEPT.he")), c.replaced) << c.keys;
    std::filesystem::remove(dir.File("KEPT.he"));
    std::filesystem::remove(dir.File("KEPT.seg"));
  }
}

TEST_F(LoadTest, ASaveOverTheChosenFileLoadsWhatWasSaved) {
  ModelInMemory(5, 0.5f, false);
  Write("NEW.he", Wires(3));
  Write("NEW.seg", SegmentLengthBytes(0.2f));
  // The chosen file is itself overwritten before its contents are used: the name NEW is typed and
  // the final y agrees to write over it. The file held 3 elements when it was chosen and holds the
  // 5 from memory afterwards, so contents or a segment length read before the save would be out of
  // date.
  Load("ny{Enter}NEW{Enter}y");
  EXPECT_EQ(Read("NEW.he").size(), 5u * 278);
  EXPECT_EQ(Model.ElementCount, 5);
  EXPECT_FLOAT_EQ(Model.Elements[4].Nodes[0].y, 4);
  EXPECT_FLOAT_EQ(Model.NominalSegmentLength, 0.5f);
  EXPECT_TRUE(Model.ModelSaved);
}

TEST_F(LoadTest, BadFilesChangeNothing) {
  std::string nodes = Triangle;
  Put16(nodes, 0, 11);
  std::string notFinite = Triangle;
  PutReal(notFinite, NodeOffset(2) + 4, std::numeric_limits<float>::quiet_NaN());
  std::string noLength(2 * 252, '\0');
  Put16(noLength, 0, 49);
  Put16(noLength, 252, 300);
  const std::string coincident = PlateRecord({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // 50000 m at the longest segment length of 90 m is 556 segments, while a record has one byte for
  // a subdivision count.
  const std::string huge = WireRecord({0, 0, 0}, {0, 0, 50000}, 0.01f, 0.01f);
  // The keys show when a fault is found. Faults of the element file itself come before the merge
  // question and need just the Enter that dismisses the message; a missing or bad length and a
  // failed segmentation come after it, hence the n.
  const struct {
    const char* what;
    std::string he;
    const char* seg;  // nullptr: no segment-length file
    std::string segBytes;
    const char* sl;
    std::string slBytes;
    std::string keys;
    std::string message;
  } cases[] = {
      {"eleven nodes", Wires(1) + nodes, "NEW.seg", SegmentLengthBytes(0.2f), nullptr, "", "{Enter}",
       "# Major element 1 in DIR/NEW.he has 11 nodes; it should have 2 to 10."},
      {"a number that is no number", notFinite, "NEW.seg", SegmentLengthBytes(0.2f), nullptr, "", "{Enter}",
       "# Major element 0 in DIR/NEW.he holds a number that is not finite."},
      {"161 records", Wires(161), "NEW.seg", SegmentLengthBytes(0.2f), nullptr, "", "{Enter}",
       "# DIR/NEW.he holds 161 major elements; a model holds at most 160."},
      {"short length file", Wires(2), "NEW.seg", "abc", nullptr, "", "n{Enter}",
       "# DIR/NEW.seg is too short to hold a segment length."},
      {"length out of range", Wires(2), "new.SEG", SegmentLengthBytes(95), nullptr, "", "n{Enter}",
       "# The segment length in DIR/new.SEG should be above 0 and at most 90 m."},
      {"no length file at all", Wires(2), nullptr, "", nullptr, "", "n{Enter}",
       "# There is neither NEW.seg nor NEW.sl in DIR."},
      {"older file without a length", Wires(2), nullptr, "", "NEW.sl", noLength, "n{Enter}",
       "# DIR/NEW.sl holds no segment length."},
      {"degenerate plate", Wires(1) + coincident, "NEW.seg", SegmentLengthBytes(0.2f), nullptr, "", "n{Enter}",
       "# Major element 1 in DIR/NEW.he cannot be segmented: nodes 1 and 2 coincide."},
      {"too long at any length", huge, "NEW.seg", SegmentLengthBytes(0.2f), nullptr, "", "n{Enter}",
       "# Major element 0 in DIR/NEW.he does not fit even at a nominal segment length of 90 m."},
  };
  for (const auto& c : cases) {
    // Rows use NEW.seg, new.SEG and NEW.sl in turn. Companions are matched whatever their case, so
    // one left from another row could be taken for this row's.
    std::filesystem::remove_all(dir.Path());
    std::filesystem::create_directory(dir.Path());
    ResetModelStore();
    Shell.ModelDirectory = dir.Path();
    ModelInMemory(2, 0.5f, true);
    Write("NEW.he", c.he);
    if (c.seg) Write(c.seg, c.segBytes);
    if (c.sl) Write(c.sl, c.slBytes);
    // Converting an older model deletes this file; a refused load has to leave it.
    Write("NEW.pl", "plates");
    const auto before = Files();
    ConClearScreen();
    Load(c.keys);
    std::string message = c.message;
    message.replace(message.find("DIR"), 3, dir.Path());
    EXPECT_NE(Shown().find(message), std::string::npos) << c.what << "\n" << Screen();
    EXPECT_NE(Shown().find("Press any key to proceed..."), std::string::npos) << c.what;
    EXPECT_EQ(Files(), before) << c.what;
    EXPECT_EQ(Model.ElementCount, 2) << c.what;
    EXPECT_FLOAT_EQ(Model.Elements[1].Nodes[1].z, 2) << c.what;
    EXPECT_FLOAT_EQ(Model.NominalSegmentLength, 0.5f) << c.what;
    EXPECT_TRUE(Model.ModelSaved) << c.what;
    EXPECT_EQ(Model.CurrentElement, 1) << c.what;
    EXPECT_EQ(Shell.ModelName, "OLD") << c.what;
  }
}

// Root reads files whose mode forbids it; while this lives, its file-system
// identity is an ordinary user's (nobody), who may use the directory but not
// a file of mode 000.
class OrdinaryUserRights {
 public:
  explicit OrdinaryUserRights(const std::string& directory) {
    // The mode bits already bind an ordinary user, so there is nothing to lend or to give back.
    if (geteuid() != 0) return;
    // The directory was made by root; without this the lent identity might not be able to list it
    // or create files in it.
    std::filesystem::permissions(directory, std::filesystem::perms::all);
    // Changes just the identity used for file access. The effective user stays root, which is what
    // allows the destructor to switch back.
    setfsuid(65534);
    lent_ = true;
  }
  ~OrdinaryUserRights() {
    if (lent_) setfsuid(0);
  }

 private:
  bool lent_ = false;
};

TEST_F(LoadTest, ACompanionThatCannotBeReadIsReportedAndNothingChanges) {
  std::string sl(252, '\0');
  PutReal(sl, 146, 0.25f);
  const struct {
    const char* what;
    const char* unreadable;
    bool olderFilesBeside;
  } cases[] = {
      {"a length file beside an older one", "NEW.seg", true},
      {"a length file alone", "NEW.seg", false},
      {"a length file of another case", "New.SEG", false},
      {"the older length file", "NEW.sl", false},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(dir.Path());
    std::filesystem::create_directory(dir.Path());
    ResetModelStore();
    Shell.ModelDirectory = dir.Path();
    ModelInMemory(2, 0.5f, true);
    Write("NEW.he", Wires(2));
    // The contents are valid in each row, so the mode is the one reason for the load to fail.
    Write(c.unreadable, std::string(c.unreadable).ends_with("sl") ? sl : SegmentLengthBytes(0.2f));
    if (c.olderFilesBeside) {
      // A usable older length beside the unreadable file: the load must report the unreadable one
      // instead of falling back to this.
      Write("NEW.sl", sl);
      Write("NEW.pl", "plates");
    }
    // Taken while the file can still be read; the mode is put back before the second snapshot for
    // the same reason.
    const auto before = Files();
    std::filesystem::permissions(dir.File(c.unreadable), std::filesystem::perms::none);
    ConClearScreen();
    {
      OrdinaryUserRights rights(dir.Path());
      Load("n{Enter}");
    }
    EXPECT_NE(Rows(1, ScreenRows).find("# " + dir.File(c.unreadable) + " cannot be read: Permission denied."),
              std::string::npos)
        << c.what << "\n"
        << Screen();
    std::filesystem::permissions(dir.File(c.unreadable), std::filesystem::perms::owner_all);
    EXPECT_EQ(Files(), before) << c.what;
    EXPECT_EQ(Model.ElementCount, 2) << c.what;
    EXPECT_FLOAT_EQ(Model.NominalSegmentLength, 0.5f) << c.what;
    EXPECT_EQ(Shell.ModelName, "OLD") << c.what;
  }
}

// ANT.SEG is ANT.he's: ant.he, which has no length file, is an older model
// without its ".sl" file and never takes ANT's length.
TEST_F(LoadTest, TheCompanionOfAnotherModelIsNotTaken) {
  Write("ANT.he", Wires(1));
  Write("ANT.SEG", SegmentLengthBytes(0.2f));
  Write("ant.he", Wires(3));
  Drive("{Enter}{Right}{Enter}{Enter}", [] { LoadModel(); });
  EXPECT_NE(Rows(1, ScreenRows).find("# There is neither ant.seg nor ant.sl in " + dir.Path() + "."),
            std::string::npos)
      << Screen();
  EXPECT_EQ(Model.ElementCount, 0);
}

TEST_F(LoadTest, EscInTheBrowserChangesNothingButTheDirectory) {
  // The unsaved model would bring up the save question if the load went on to replace it; Esc
  // comes before that, and the script holds no answer for it.
  ModelInMemory(3, 0.5f, false);
  Write("NEW.he", Wires(2));
  Write("NEW.seg", SegmentLengthBytes(0.2f));
  std::filesystem::create_directory(dir.File("sub"));
  Drive("/{Esc}", [] { LoadModel(); });
  EXPECT_EQ(Model.ElementCount, 3);
  EXPECT_EQ(Shell.ModelName, "OLD");
  EXPECT_FALSE(Model.ModelSaved);
  EXPECT_EQ(Shell.ModelDirectory, "");
}

}  // namespace
