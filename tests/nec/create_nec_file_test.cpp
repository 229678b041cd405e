// The deck dialog itself: its questions, its answers and its failures.
#include <sys/stat.h>

#include <string>

#include "nec/create_nec_file.h"
#include "platform/files.h"
#include "tests/support/paced_console.h"
#include "tests/support/test_models.h"
#include "tests/support/console_fixture.h"

namespace {

// Plays whole deck dialogs, from the segment question to the file on disk, and checks the outcome,
// the screen and the directory. The set-up installs a console fed by scripted keys and points the
// shell at a temporary directory and the name ANT. Create runs one dialog and fails the test if
// the script has too few or too many keys, so a script must answer exactly the questions that come
// up. An old deck adds a question, which is why the looping tests remove or plant files before
// each run.
class CreateNecFileTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    ConInstall(&keys);
    NormalColours();
    Model.NominalSegmentLength = 0.75f;
    AddWire({0, 0, -2.5f}, {0, 0, 2.5f}, 0.001f, 0.001f);
    Shell.NecDirectory = dir.Path();
    Shell.ModelName = "ANT";
  }
  // The menu clears the screen before a command.
  void Create(const std::string& script) {
    ConClearScreen();
    // Some tests run several dialogs; without this, Showed could find a question that only an
    // earlier run had asked.
    keys.screensAtKeys.clear();
    keys.Type(script);
    try {
      outcome = CreateNecFile();
    } catch (const KeyScriptExhausted& e) {
      // FAIL returns from Create only: the test goes on, with outcome as it was before the call.
      FAIL() << e.what();
    }
    EXPECT_EQ(keys.KeysLeft(), 0u) << Screen();
  }
  std::string Read(const std::string& name) const {
    std::string text;
    ReadWholeFile(dir.File(name), text);
    return text;
  }
  // Whether the screen shows `text` anywhere.
  bool Shows(const std::string& text) const { return Screen().find(text) != std::string::npos; }

  PacedConsole keys;
  TempDir dir;
  DeckOutcome outcome = DeckOutcome::Written;
};

// Segment question, directory and name as they stand.
const std::string Accept = "{Enter}{Enter}{Enter}";

// Y to the first question ends the dialog at once, before a directory or a name is asked for.
TEST_F(CreateNecFileTest, ChangingTheSegmentLengthFirstWritesNothing) {
  Create("Y");
  EXPECT_EQ(outcome, DeckOutcome::ChangeSegmentation);
  EXPECT_TRUE(ListFilesWithExtension(dir.Path(), "nec").empty());
  EXPECT_EQ(Row(1).substr(0, 32), "The total number of segments is ");
  EXPECT_TRUE(Shows("Do you want to change it before creating NEC data file - (N/Y)? Y"));
}

TEST_F(CreateNecFileTest, FormatLettersOfTheConfiguration) {
  // The first letter is the format proposed, and the one chosen moves to the front: CS answered
  // with s is kept as SC. Small letters count as capitals, and an empty or unknown setting is
  // offered as S/C.
  const struct {
    const char* Letters;
    const char* Answer;
    // The order of the letters in the question, then the answer as echoed behind it.
    const char* Offered;
    const char* Kept;
    bool Commas;
  } cases[] = {
      {"SC", "{Enter}", "(S/C)? S", "SC", false},
      {"CS", "{Enter}", "(C/S)? C", "CS", true},
      {"CS", "s", "(C/S)? S", "SC", false},
      {"SC", "c", "(S/C)? C", "CS", true},
      {"", "{Enter}", "(S/C)? S", "SC", false},
      {"XY", "C", "(S/C)? C", "CS", true},
      {"cs", "{Enter}", "(C/S)? C", "CS", true},
  };
  for (const auto& c : cases) {
    Shell.FormatLetters = c.Letters;
    // The deck of the case before would bring up the question about writing over it, which the
    // script does not answer.
    RemoveFile(dir.File("ANT.nec"));
    Create(Accept + c.Answer + "{Enter}E");
    EXPECT_TRUE(Shows(std::string("Data format in file: fields separated by (C)ommas or (S)paces - ") +
                      c.Offered))
        << c.Letters;
    EXPECT_EQ(Shell.FormatLetters, c.Kept) << c.Letters;
    // Tag 0 and 7 segments; this spelling can occur only where commas separate the fields.
    EXPECT_EQ(Read("ANT.nec").find("GW0,7,") != std::string::npos, c.Commas) << c.Letters;
    EXPECT_EQ(outcome, DeckOutcome::Written);
  }
}

TEST_F(CreateNecFileTest, CommentCardsOfAModelNeverSaved) {
  Shell.ModelName.clear();
  // There is no name to accept, so the third answer types one. C then picks commas, which puts the
  // comment right behind CM without a blank. The model's own name stays empty, hence the bare .he
  // and -.seg in the CE card.
  Create("{Enter}{Enter}dipole{Enter}C40 m band{Enter}E");
  const std::string deck = Read("dipole.nec");
  EXPECT_EQ(deck.substr(0, deck.find("GW")),
            "CM40 m band\r\nCEModel parameters are stored in .he and -.seg\r\n");
}

TEST_F(CreateNecFileTest, PlatesOnlyAskForManualEditing) {
  // The wire of the set-up has to go: with plates alone there is nothing to feed, and the control
  // statements are not offered.
  ResetModelStore();
  Model.NominalSegmentLength = 0.5f;
  AddPlate({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  Shell.NecDirectory = dir.Path();
  Shell.ModelName = "ANT";
  Create(Accept + "{Enter}{Enter}q");
  EXPECT_TRUE(Shows("Edit NEC data file manually for additional instructions."));
  EXPECT_TRUE(Shows("Press any key to proceed..."));
  EXPECT_FALSE(Shows("(E)nter control statements"));
  // The geometry end card is left to the manual editing as well.
  EXPECT_EQ(Read("ANT.nec").find("GE"), std::string::npos);
}

TEST_F(CreateNecFileTest, KeysTypedAheadAreDiscarded) {
  // Create fails the test if any of the trailing keys were left waiting.
  Create(Accept + "{Enter}{Enter}E" + "{Down}{Enter}xyz");
  EXPECT_TRUE(RegularFileExists(dir.File("ANT.nec")));
}

TEST_F(CreateNecFileTest, DeckThatCannotBeCreatedIsReported) {
  Shell.NecDirectory = dir.File("missing");
  // Esc in the directory field: the directory is neither tested nor made.
  Create("{Enter}{Esc}{Enter}" "x");
  EXPECT_TRUE(Shows("# Cannot create " + dir.File("missing/ANT.nec") + ": "));
  EXPECT_FALSE(DirectoryExists(dir.File("missing")));
  // The file is tried as soon as the name is settled, so the dialog stops before the format
  // question.
  EXPECT_FALSE(Shows("Data format in file"));
  EXPECT_EQ(outcome, DeckOutcome::NotWritten);
}

TEST_F(CreateNecFileTest, DeckThatCannotBePutInPlaceLeavesNothingBehind) {
  // A directory of the deck's name stands where the deck would go.
  ASSERT_EQ(mkdir(dir.File("ANT.nec").c_str(), 0777), 0);
  std::string error;
  // The file inside shows afterwards that the directory was left alone.
  ASSERT_TRUE(WriteFileReplacing(dir.File("ANT.nec/keep"), "kept", error));
  // This failure appears only when the finished deck is to take its name, so the script answers
  // all the questions first. The x is the key pressed after the message.
  Create(Accept + "{Enter}{Enter}E" "x");
  EXPECT_TRUE(Shows("# Cannot write " + dir.File("ANT.nec") + ": "));
  EXPECT_EQ(Read("ANT.nec/keep"), "kept");
  EXPECT_TRUE(ListFilesWithExtension(dir.Path(), "korvanex-new").empty());
  EXPECT_TRUE(ListFilesWithExtension(dir.Path(), "korvanex-trial").empty());
  EXPECT_EQ(outcome, DeckOutcome::NotWritten);
}

TEST_F(CreateNecFileTest, EscInTheNameFieldNeverWritesOverUnasked) {
  const struct {
    const char* Keys;
    const char* OldDeck;  // what ANT.nec holds afterwards ("" when written over)
    // Serves twice: an old deck is planted before the dialog, and the question about it is
    // expected during the dialog.
    bool Asked;
    const char* NewDeck;
  } cases[] = {
      {"{Esc}N" "ANT2{Enter}", "old", true, "ANT2.nec"},
      {"{Esc}Y", "", true, "ANT.nec"},
      {"{Esc}", "", false, "ANT.nec"},
      // Esc on an emptied field: no hidden ".nec", the name is asked again.
      {"{BS}{BS}{BS}{Esc}ANT2{Esc}", "", false, "ANT2.nec"},
  };
  for (const auto& c : cases) {
    for (const char* name : {"ANT.nec", "ANT2.nec"}) RemoveFile(dir.File(name));
    std::string error;
    if (c.Asked) {
      ASSERT_TRUE(WriteFileReplacing(dir.File("ANT.nec"), "old", error));
    }
    // The two Enters answer the segment and directory questions; the keys of the case start in the
    // name field.
    Create(std::string("{Enter}{Enter}") + c.Keys + "{Enter}{Enter}E");
    EXPECT_EQ(keys.Showed("Do you want to write over old ANT - (N/Y)?"), c.Asked) << c.Keys;
    if (*c.OldDeck) {
      EXPECT_EQ(Read("ANT.nec"), c.OldDeck) << c.Keys;
    }
    EXPECT_NE(Read(c.NewDeck).find("GW"), std::string::npos) << c.Keys;
    EXPECT_FALSE(RegularFileExists(dir.File(".nec"))) << c.Keys;
  }
}

// The question about an old deck of a long name takes three rows; all of
// them go before the dialog goes on below the name.
TEST_F(CreateNecFileTest, LongNameQuestionLeavesNoRowsBehind) {
  // The question comes to 30 + 180 + 9 = 219 characters, which fills two rows of 80 and part of a
  // third.
  Shell.ModelName = std::string(180, 'a');
  std::string error;
  ASSERT_TRUE(WriteFileReplacing(dir.File(Shell.ModelName + ".nec"), "old", error));
  Create("{Enter}{Enter}{Esc}Y{Enter}{Enter}E");
  const std::string format = "Data format in file: fields separated by (C)ommas or (S)paces - (S/C)? S";
  // Compared over the full width, so that letters of the question left behind on the right would
  // show.
  EXPECT_EQ(Row(5), format + std::string(80 - format.size(), ' '));
  EXPECT_EQ(Row(6).substr(0, 23), "Comment in first line: ");
  EXPECT_EQ(Row(7).substr(0, 12), "(E)nter cont");
  EXPECT_NE(Read(Shell.ModelName + ".nec").find("GW"), std::string::npos);
}

}  // namespace
