// The control statement dialog: the cards a sequence of answers writes.
#include <string>

#include "nec/control_statements.h"
#include "segmentation/count.h"
#include "segmentation/geometry_plan.h"
#include "tests/support/test_models.h"
#include "tests/support/console_fixture.h"

namespace {

// Plays scripted keys through the control statement dialog and checks the NEC cards it writes and
// the screen it leaves. The set-up lays down one 5 m vertical wire; Cards plans that geometry,
// runs the dialog on a fresh deck and returns its text. The electrical part of the model outlives
// a deck: it holds the ground and the loads going in, and the last frequency and sources coming
// out. A test therefore either resets the model between scripts or relies on what was kept.
class ControlDialogTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    // 5 m at 0.75 m a segment is 6.67, which makes 7 segments, so segment 4 is the centre one.
    Model.NominalSegmentLength = 0.75f;
    AddWire({0, 0, -2.5f}, {0, 0, 2.5f}, 0.001f, 0.001f);
  }
  std::string Cards(const std::string& keys, const CardLayout& layout) {
    // No geometry or comment cards are written to this deck, so the text returned starts at GE.
    Deck deck;
    deck.Layout = layout;
    Drive(keys, [&] { WriteControlStatements(deck, PlanGeometry(Model)); });
    return deck.Text;
  }
};

// The selection starts on segment 1, so three Ups reach segment 4. Ins puts a source there, the
// two Enters take the proposed 1 and 0 (EX0,0,4,01,1.00000,0.00000), and Esc closes the selection.
const char* const Select4 = "{Up}{Up}{Up}{Ins}{Enter}{Enter}{Esc}";

TEST_F(ControlDialogTest, CardsOfAnswerSequences) {
  // How to read a script, by the first case: Enter takes no ground, 14.2 and Enter give the
  // frequency, Enter takes coupling, Esc leaves the selection empty and N declines another
  // computation. After R and a selection come two cut questions, each followed by its angle when
  // accepted. RP0,181 runs theta from 0 to 180 in steps of 1 degree; RP0,1,360 runs phi from -180
  // to 179. In the last case 120 is not taken as theta, so the 60 typed after it reaches the card.
  const struct {
    const char* Name;
    std::string Keys;
    std::string Comma;
  } cases[] = {
      {"no ground, empty selection", "{Enter}14.2{Enter}{Enter}{Esc}N",
       "GE0,\r\nPT-1,\r\nFR0,1,0,0,14.200000,\r\nEN\r\n"},
      {"connected ground", "P{Enter}14.2{Enter}{Enter}{Esc}N",
       "GE1,\r\nGN1,\r\nPT-1,\r\nFR0,1,0,0,14.200000,\r\nEN\r\n"},
      {"isolated ground", "PI14.2{Enter}{Enter}{Esc}N",
       "GE-1,\r\nGN1,\r\nPT-1,\r\nFR0,1,0,0,14.200000,\r\nEN\r\n"},
      {"two patterns at one frequency: the second writes RP only",
       "{Enter}14.2{Enter}R" + std::string(Select4) + "{Enter}{Enter}{Enter}{Enter}{Enter}" +
           "{Enter}R{Esc}NY45{Enter}N",
       "GE0,\r\nPT-1,\r\nFR0,1,0,0,14.200000,\r\nEX0,0,4,01,1.00000,0.00000,\r\n"
       "RP0,181,1,0,0.0000,0.0000,1.00000,1.00000,\r\n"
       "RP0,1,360,0,90.0000,-180.0000,1.00000,1.00000,\r\n"
       "RP0,1,360,0,45.0000,-180.0000,1.00000,1.00000,\r\nEN\r\n"},
      {"coupling of three, then a pattern at the same frequency rewrites EX",
       "{Enter}14.2{Enter}{Enter}{Ins}{Enter}{Enter}{Up}{Ins}{Enter}{Enter}{Up}{Ins}{Enter}"
       "{Enter}{Esc}{Enter}{Enter}R{Esc}{Enter}{Enter}NN",
       "GE0,\r\nPT-1,\r\nFR0,1,0,0,14.200000,\r\nCP0,1,0,2,\r\nCP0,3,\r\n"
       "EX0,0,1,01,1.00000,0.00000,\r\nXQ0,\r\nEX0,0,2,01,1.00000,0.00000,\r\nXQ0,\r\n"
       "EX0,0,3,01,1.00000,0.00000,\r\nXQ0,\r\n"
       "EX0,0,1,01,1.00000,0.00000,\r\nEX0,0,2,01,1.00000,0.00000,\r\n"
       "EX0,0,3,01,1.00000,0.00000,\r\nRP0,181,1,0,0.0000,0.0000,1.00000,1.00000,\r\nEN\r\n"},
      // NEC adds EX cards to those before them when no RP card comes
      // between: the sources of a pattern without cuts wait for the next one.
      {"both cuts refused, then another selection at the same frequency",
       "{Enter}14.2{Enter}R" + std::string(Select4) + "NN{Enter}{Enter}R" +
           "{Up}{Up}{Up}{Del}{Up}{Ins}{Enter}{Enter}{Esc}{Enter}{Enter}NN",
       "GE0,\r\nPT-1,\r\nFR0,1,0,0,14.200000,\r\nEX0,0,5,01,1.00000,0.00000,\r\n"
       "RP0,181,1,0,0.0000,0.0000,1.00000,1.00000,\r\nEN\r\n"},
      {"both cuts refused, then the same selection at the same frequency",
       "{Enter}14.2{Enter}R" + std::string(Select4) + "NN{Enter}{Enter}R{Esc}N{Enter}{Enter}N",
       "GE0,\r\nPT-1,\r\nFR0,1,0,0,14.200000,\r\nEX0,0,4,01,1.00000,0.00000,\r\n"
       "RP0,1,360,0,90.0000,-180.0000,1.00000,1.00000,\r\nEN\r\n"},
      {"a new frequency writes FR and EX again",
       "{Enter}14.2{Enter}R" + std::string(Select4) + "N{Enter}{Enter}{Enter}7{Enter}R{Esc}" +
           "{Enter}{Enter}NN",
       "GE0,\r\nPT-1,\r\nFR0,1,0,0,14.200000,\r\nEX0,0,4,01,1.00000,0.00000,\r\n"
       "RP0,1,360,0,90.0000,-180.0000,1.00000,1.00000,\r\n"
       "FR0,1,0,0,7.000000,\r\nEX0,0,4,01,1.00000,0.00000,\r\n"
       "RP0,181,1,0,0.0000,0.0000,1.00000,1.00000,\r\nEN\r\n"},
      {"over ground theta stays within 0..90",
       "P{Enter}1{Enter}R" + std::string(Select4) + "N{Enter}120{Enter}60{Enter}N",
       "GE1,\r\nGN1,\r\nPT-1,\r\nFR0,1,0,0,1.000000,\r\nEX0,0,4,01,1.00000,0.00000,\r\n"
       "RP0,1,360,0,60.0000,-180.0000,1.00000,1.00000,\r\nEN\r\n"},
  };
  for (const auto& c : cases) {
    // The frequency and sources of one case would be proposed in the next, so the store is emptied
    // first; SetUp then lays the wire again.
    ResetModelStore();
    SetUp();
    EXPECT_EQ(Cards(c.Keys, CommaLayout()), c.Comma) << c.Name;
  }
}

TEST_F(ControlDialogTest, ColumnLayoutCards) {
  // Fields have fixed widths here: 3 columns for the first number, 5 for the integers after it and
  // 10 for the reals, so 14.200000 gets one blank before it. Over ground theta ends at 90, hence
  // 91 points instead of 181.
  EXPECT_EQ(Cards("PI14.2{Enter}R" + std::string(Select4) + "{Enter}{Enter}NN", ColumnLayout()),
            "GE -1\r\nGN  1\r\nPT -1\r\nFR  0    1    0    0 14.200000\r\n"
            "EX  0    0    4   01   1.00000   0.00000\r\n"
            "RP  0   91    1    0    0.0000    0.0000   1.00000   1.00000\r\nEN\r\n");
}

TEST_F(ControlDialogTest, ScreenRows) {
  // The returned text is dropped. The questions stay on the screen once answered, so all the rows
  // can be read after the last key.
  Cards("{Enter}14.2{Enter}R" + std::string(Select4) + "{Enter}{Enter}{Enter}{Enter}N",
        CommaLayout());
  const int top = 5;  // two rows below the ground question
  EXPECT_EQ(Row(1).substr(0, 52), "                   NEC INPUT FILE CONTROL STATEMENTS");
  EXPECT_EQ(Row(top - 2).substr(0, 27), "Frequency:    14.200000 MHz");
  EXPECT_EQ(Row(top - 1).substr(0, 53), "Maximum (C)oupling or (R)adiation pattern computation");
  EXPECT_EQ(Row(top).substr(0, 21), "               Select");
  EXPECT_EQ(Row(top + 14).substr(0, 35), "Radiation pattern cut in the plane ");
  EXPECT_EQ(Row(top + 16).substr(0, 48), "Another computation at perhaps another frequency");
}

}  // namespace

namespace {

// With a real ground in the model the ground question proposes it: Enter
// takes it (GN 2 or GN 0 from the model, the theta range of a ground), P
// and A keep the perfect plane and no ground; the model's loads and lines
// go in after GN, before the first FR.
TEST_F(ControlDialogTest, TheModelsRealGroundIsProposed) {
  // Permittivity and conductivity are left alone, so the 13 and 0.005 expected below are the
  // values the record already has.
  GroundRecord& ground = Model.Electrical.Ground;
  ground.Kind = GroundKind::RealGround;
  ground.Method = GroundMethod::Reflection;
  ground.Radials = 8;
  ground.RadialLength = 2.5f;
  ground.RadialRadius = 0.002f;
  // The position is element 0, segment 4 of 7; 50 and -10 come out as resistance and reactance in
  // LD4,0,4,4,50,-10,0.
  Model.Electrical.Loads[0] = {LoadKind::Impedance, {0, 4, 7}, 50, 0, 0, -10};
  Model.Electrical.LoadCount = 1;
  const struct {
    const char* Name;
    std::string Keys;
    std::string Comma;
  } cases[] = {
      {"the model's ground", "{Enter}14.2{Enter}R" + std::string(Select4) + "{Enter}{Enter}{Enter}{Enter}N",
       "GE1,\r\nGN0,8,0,0,13,0.005,2.5,0.002,\r\nLD4,0,4,4,50,-10,0,\r\nPT-1,\r\nFR0,1,0,0,14.200000,\r\n"
       "EX0,0,4,01,1.00000,0.00000,\r\nRP0,91,1,0,0.0000,0.0000,1.00000,1.00000,\r\n"
       "RP0,1,360,0,90.0000,-180.0000,1.00000,1.00000,\r\nEN\r\n"},
      {"a perfect plane instead", "PI14.2{Enter}{Enter}{Esc}N",
       "GE-1,\r\nGN1,\r\nLD4,0,4,4,50,-10,0,\r\nPT-1,\r\nFR0,1,0,0,14.200000,\r\nEN\r\n"},
      {"no ground", "A14.2{Enter}{Enter}{Esc}N",
       "GE0,\r\nLD4,0,4,4,50,-10,0,\r\nPT-1,\r\nFR0,1,0,0,14.200000,\r\nEN\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Only the screen is cleared: resetting the model would lose the ground and the load set
    // above.
    ConClearScreen();
    EXPECT_EQ(Cards(c.Keys, CommaLayout()), c.Comma);
    // A backward search from position 0 can match only at the start of the row, so this is a
    // prefix test.
    EXPECT_EQ(Row(2).rfind("Ground: (R)eal ground of the model, (P)erfect plane or (A)bsent - (R/P/A)? ", 0), 0u)
        << Screen();
    // Only the script that accepts the model's ground begins with a brace. The description is
    // wider than 80 columns, so rows 3 and 4 are read together.
    if (c.Keys[0] == '{') {
      EXPECT_EQ(Rows(3, 4), "  The real ground: permittivity 13, conductivity 0.005 S/m, reflection "
                            "coefficients with 8 radials of 2.5 m, radius 0.002 m, connected.")
          << Screen();
    }
  }
}

}  // namespace

namespace {

TEST_F(ControlDialogTest, TheLastComputationIsProposedForTheNextDeck) {
  Cards("{Enter}14.2{Enter}R" + std::string(Select4) + "{Enter}{Enter}{Enter}{Enter}N", CommaLayout());
  const ElectricalModel& e = Model.Electrical;
  EXPECT_FLOAT_EQ(e.ProposedMHz, 14.2f);
  // Fatal, because the lines below read Sources[0].
  ASSERT_EQ(e.SourceCount, 1);
  EXPECT_EQ(e.Sources[0].At.Element, 0);
  EXPECT_EQ(e.Sources[0].At.Segment, 4);
  EXPECT_EQ(e.Sources[0].At.Of, Model.Elements[0].Subdivisions[0]);
  EXPECT_FLOAT_EQ(e.Sources[0].Real, 1);
  // The next deck's frequency field starts on it.
  ConClearScreen();
  // No digits are typed: the second Enter takes the proposed frequency, and FR still reads
  // 14.200000.
  EXPECT_EQ(Cards("{Enter}{Enter}{Enter}{Esc}N", CommaLayout()),
            "GE0,\r\nPT-1,\r\nFR0,1,0,0,14.200000,\r\nEN\r\n");
}

}  // namespace
