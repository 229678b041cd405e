// The findings where the user meets them: the list and its pages, and the
// question before a deck that breaks a modelling rule is written.
#include <string>

#include "nec/create_nec_file.h"
#include "nec/findings_report.h"
#include "platform/files.h"
#include "tests/support/paced_console.h"
#include "tests/support/test_models.h"
#include "tests/support/console_fixture.h"

namespace {

class DeckFindingsTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    ConInstall(&keys);
    NormalColours();
    Shell.NecDirectory = dir.Path();
    Shell.ModelName = "ANT";
  }
  void Drive(const std::string& script, const std::function<void()>& action) {
    keys.Type(script);
    try {
      action();
    } catch (const KeyScriptExhausted& e) {
      FAIL() << e.what();
    }
    EXPECT_EQ(keys.KeysLeft(), 0u) << Screen();
  }

  PacedConsole keys;
  TempDir dir;
};

// Findings of one rule for elements 0, 1, ...
Findings ManyFindings(int count) {
  Findings findings;
  for (int k = 0; k < count; ++k) {
    Finding f{Severity::Warning, Rule::ThinWire, static_cast<int16_t>(k), 1};
    f.Measured = 6;
    f.Limit = 8;
    AddFinding(findings, f);
  }
  return findings;
}

TEST_F(DeckFindingsTest, ListPagesWhenTheScreenIsFull) {
  const struct {
    const char* Keys;
    int Shown;  // findings on the last page
    int Row;    // where the cursor ends
  } cases[] = {
      {"{Enter}", 8, 9},  // 22 on the first page, the other 8 after the key
      {"{Esc}", 22, 23},  // Esc stops the list on the first page
  };
  for (const auto& c : cases) {
    ConClearScreen();
    Drive(c.Keys, [] { ShowFindings(ManyFindings(30)); });
    EXPECT_TRUE(keys.Showed("Press any key for more, Esc to stop...")) << Screen();
    EXPECT_EQ(Row(1).substr(0, 36), c.Shown == 8 ? "Warning: element 22 segment 1: segme"
                                                 : "Warning: element 0 segment 1: segmen");
    EXPECT_EQ(Row(c.Shown).substr(0, 28), c.Shown == 8 ? "Warning: element 29 segment "
                                                       : "Warning: element 21 segment ");
    EXPECT_EQ(ConWhereY(), c.Row);
  }
}

TEST_F(DeckFindingsTest, QuestionFollowsAListStoppedWithEsc) {
  bool agreed = false;
  Drive("{Esc}{Enter}", [&] { agreed = AgreeToWriteDeck(ManyFindings(30)); });
  EXPECT_TRUE(agreed);  // warnings only: Y proposed
  EXPECT_EQ(Row(23).substr(0, 36), "Write the NEC file anyway - (Y/N)? Y") << Screen();
  EXPECT_EQ(Row(2).substr(0, 30), "Warning: element 0 segment 1: ");
}

TEST_F(DeckFindingsTest, ColoursTellTheSeverity) {
  Findings findings;
  AddFinding(findings, {Severity::Error, Rule::Crossing, 0, 1, 1, 0, 0, 0.0001L, 0.0003L});
  AddFinding(findings, {Severity::Warning, Rule::ThinWire, 2, 1, -1, 0, 0, 6, 8});
  AddFinding(findings, {Severity::Note, Rule::Repeated, 3, 0, 2});
  Drive("", [&] { ShowFindings(findings); });
  // The error takes two rows.
  EXPECT_EQ(Cell(1, 1).Foreground, LightRed) << Screen();
  EXPECT_EQ(Cell(1, 2).Foreground, LightRed);
  EXPECT_EQ(Cell(1, 3).Foreground, Yellow);
  EXPECT_EQ(Cell(1, 4).Foreground, LightCyan);
  EXPECT_EQ(ConWhereY(), 5);
}

// The dialog up to the end of its control statements: a 5 m dipole in 7
// segments fed at its centre with one pattern cut at `megahertz`.
std::string DialogKeys(const std::string& megahertz) {
  return "{Enter}{Enter}{Enter}" "{Enter}{Enter}{Enter}" "{Enter}" + megahertz +
         "{Enter}R{Up}{Up}{Up}{Ins}{Enter}{Enter}{Esc}{Enter}{Enter}NN";
}

TEST_F(DeckFindingsTest, DeckBreakingARuleIsWrittenOnlyWhenTheUserAgrees) {
  const struct {
    const char* Megahertz;
    const char* Answer;    // to "Write the NEC file anyway"; empty: not asked
    const char* Question;  // the question as it stands answered
    bool Written;
  } cases[] = {
      {"28", "", nullptr, true},
      {"60", "{Enter}", "Write the NEC file anyway - (Y/N)? Y", true},
      {"60", "N", "Write the NEC file anyway - (Y/N)? N", false},
      {"120", "{Enter}", "Write the NEC file anyway - (N/Y)? N", false},
      {"120", "Y", "Write the NEC file anyway - (N/Y)? Y", true},
  };
  for (const auto& c : cases) {
    ResetModelStore();
    Shell.NecDirectory = dir.Path();
    Shell.ModelName = "ANT";
    Model.NominalSegmentLength = 0.75f;
    AddWire({0, 0, -2.5f}, {0, 0, 2.5f}, 0.001f, 0.001f);
    RemoveFile(dir.File("ANT.nec"));
    ConClearScreen();
    DeckOutcome outcome = DeckOutcome::Written;
    Drive(DialogKeys(c.Megahertz) + c.Answer, [&] { outcome = CreateNecFile(); });
    EXPECT_EQ(RegularFileExists(dir.File("ANT.nec")), c.Written) << c.Megahertz << Screen();
    EXPECT_EQ(outcome, c.Written ? DeckOutcome::Written : DeckOutcome::NotWritten);
    if (c.Question == nullptr) {
      EXPECT_FALSE(keys.Showed("Write the NEC file anyway")) << Screen();
      continue;
    }
    EXPECT_NE(Screen().find(c.Question), std::string::npos) << Screen();
    EXPECT_EQ(Row(1).substr(0, 48), "                       NEC MODELLING RULES CHECK");
    const std::string line = std::string(c.Megahertz) == "60"
                                 ? "Warning: element 0 segment 1: 0.143 wavelength long at 60 MHz"
                                 : "Error: element 0 segment 1: 0.286 wavelength long at 120 MHz";
    EXPECT_EQ(Row(2).substr(0, line.size()), line) << Screen();
  }
}

}  // namespace
