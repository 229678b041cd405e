// Decks read before nec2c sees them: the ZO card taken as the reference
// impedance and left out, the card-order traps told with their cards and
// lines; and through nec2c, a deck that stops on a card after some
// frequencies keeps them.
#include "compute/deck_card_order.h"

#include <gtest/gtest.h>

#include <sstream>

#include "compute/compute_command.h"
#include "compute/nec_run.h"
#include "compute/results_text.h"
#include "platform/files.h"
#include "tests/support/console_fixture.h"

namespace {

const std::string Head = "CM dipole\nCE\nGW 1 11 0 0 -2.5 0 0 2.5 0.001\nGE 0\n";

TEST(DeckCardOrder, TrapsAreToldWithTheirCardsAndLines) {
  const struct {
    const char* Name;
    std::string Program;  // the cards after GE, from line 5
    std::vector<std::string> Warnings;
  } cases[] = {
      {"in order", "GN 1\nFR 0 1 0 0 29 0\nEX 0 1 6 0 1 0\nLD 5 1 1 11 5.8E7\nRP 0 1 1 1000 90 0 0 0\nEN\n",
       {}},
      {"GN after RP",
       "FR 0 1 0 0 29 0\nEX 0 1 6 0 1 0\nRP 0 1 1 1000 90 0 0 0\nGN 2 0 0 0 13 0.005\nXQ\nEN\n",
       {"GN on line 8 comes after the RP on line 7: that pattern was computed in free space"}},
      {"RP before FR", "EX 0 1 6 0 1 0\nRP 0 1 1 1000 90 0 0 0\nFR 0 1 0 0 29 0\nXQ\nEN\n",
       {"RP on line 6 comes before any FR: that pattern was computed at 299.8 MHz"}},
      {"sources, loads and lines after XQ",
       "FR 0 1 0 0 29 0\nXQ\nEX 0 1 6 0 1 0\nld 5 1 1 11 5.8E7\nTL 1 1 1 2 50 0\nNT 1 1 1 2 0 0\nEN\n",
       {"EX on line 7 comes after the XQ on line 6: that computation was made without a source",
        "LD on line 8 comes after the XQ on line 6: that computation was made without its loads",
        "TL on line 9 comes after the XQ on line 6: that computation was made without its "
        "transmission lines and networks"}},
      {"second source and second ground are meant",
       "GN 1\nFR 0 1 0 0 29 0\nEX 0 1 6 0 1 0\nXQ\nEX 0 1 5 0 1 0\nGN -1\nXQ\nEN\n", {}},
      {"ground removed after free space", "FR 0 1 0 0 29 0\nEX 0 1 6 0 1 0\nXQ\nGN -1\nXQ\nEN\n", {}},
      {"cards after EN", "FR 0 1 0 0 29 0\nEX 0 1 6 0 1 0\nXQ\nEN\nGN 1\n\nRP 0 1 1 1000 90 0 0 0\n",
       {"GN on line 9 comes after the EN on line 8: nec2c never reads it",
        "RP on line 11 comes after the EN on line 8: nec2c never reads it"}},
      {"bad ZO", "FR 0 1 0 0 29 0\nEX 0 1 6 0 1 0\nXQ\nZO 0\nEN\n",
       {"ZO on line 8 names no impedance from 0.001 to 1000000 ohms: it was left out"}},
  };
  for (const auto& c : cases) {
    DeckForNec deck = PrepareDeckForNec(Head + c.Program);
    EXPECT_EQ(deck.Warnings, c.Warnings) << c.Name;
    EXPECT_FALSE(deck.ReferenceGiven) << c.Name;
  }
  // Past the eighth, cards after EN are counted.
  std::string many = Head + "XQ\nEN\n";
  // Eight of these eleven are named one by one and 11 - 8 = 3 are counted in the last warning.
  // That makes nine; the tenth is left for the XQ, which runs with neither FR nor EX before it.
  for (int i = 0; i < 11; ++i) many += "CM note\n";
  DeckForNec deck = PrepareDeckForNec(many);
  ASSERT_EQ(deck.Warnings.size(), 10u);
  EXPECT_EQ(deck.Warnings.back(), "3 more cards come after the EN on line 6: nec2c never reads them");
}

TEST(DeckCardOrder, ZoIsTheReferenceAndNecNeverReadsIt) {
  const std::string program = "FR 0 1 0 0 29 0\r\nEX 0 1 6 0 1 0\r\nXQ\r\n";
  // Covers a blank and a comma as separator, a lower-case card name, and 0.001, the lowest value
  // accepted.
  const struct {
    std::string Card;
    long double Ohms;
  } cases[] = {{"ZO 75\r\n", 75}, {"ZO,300.5\r\n", 300.5L}, {"zo 0.001\r\n", 0.001L}};
  for (const auto& c : cases) {
    DeckForNec deck = PrepareDeckForNec(Head + program + c.Card + "EN\r\n");
    EXPECT_TRUE(deck.ReferenceGiven) << c.Card;
    // Compared exactly as long double: where that type is wider than double, 0.001 read as a
    // double first would not equal 0.001L.
    EXPECT_EQ(deck.ReferenceOhms, c.Ohms) << c.Card;
    // Just the ZO line goes; the carriage returns of the other cards have to survive.
    EXPECT_EQ(deck.Text, Head + program + "EN\r\n") << c.Card;
    EXPECT_TRUE(deck.Warnings.empty()) << c.Card;
  }
  // In the geometry section a ZO is no reference (nec2c tells the fault).
  DeckForNec geometry = PrepareDeckForNec("CM x\nCE\nZO 75\nGE 0\nEN\n");
  EXPECT_FALSE(geometry.ReferenceGiven);
  // Before GE the card stays in the text, unlike a ZO among the program cards.
  EXPECT_EQ(geometry.Text, "CM x\nCE\nZO 75\nGE 0\nEN\n");
}

// --compute on decks written here, through nec2c.
struct Outcome {
  // Differs from the 0 and 1 the tests expect, so an outcome that was never filled in is not taken
  // for a result.
  int Status = -1;
  std::string Out, Err;
};

// Options go through ParseComputeOption as they would from the command line, with the deck first
// and the extra arguments after it. The command runs inside the test process and writes to string
// streams. A second call with the same directory replaces deck.nec.
Outcome Compute(const TempDir& dir, const std::string& text, std::vector<std::string> arguments = {}) {
  std::string error;
  EXPECT_TRUE(WriteFileReplacing(dir.File("deck.nec"), text, error)) << error;
  ComputeOptions options;
  std::string problem;
  EXPECT_TRUE(ParseComputeOption("--compute=" + dir.File("deck.nec"), options, problem));
  for (const std::string& a : arguments) EXPECT_TRUE(ParseComputeOption(a, options, problem)) << a;
  std::ostringstream out, err;
  Outcome run;
  run.Status = RunComputeCommand(options, out, err);
  run.Out = out.str();
  run.Err = err.str();
  return run;
}

TEST(DeckCardOrder, ComputeTakesZoAsTheReferenceUnlessOneIsGiven) {
  TempDir dir;
  const std::string deck = Head + "FR 0 1 0 0 29 0\nEX 0 1 6 0 1 0\nXQ\nZO 75\nEN\n";
  // The same deck without ZO gives the impedance, which does not depend on the reference. Each
  // case's VSWR is then worked out from it: against 75 ohms from the card, or against the value of
  // --reference, which wins over the card.
  DeckComputation alone = ComputeDeckText(Head + "FR 0 1 0 0 29 0\nEX 0 1 6 0 1 0\nXQ\nEN\n");
  ASSERT_EQ(alone.Fault, RunFault::None) << alone.Message;
  const ComplexValue z = alone.Results.Computations.at(0).Sources.at(0).Impedance;
  const struct {
    std::vector<std::string> Arguments;
    long double Ohms;
  } cases[] = {{{}, 75}, {{"--reference=50"}, 50}, {{"--reference=300"}, 300}};
  for (const auto& c : cases) {
    Outcome run = Compute(dir, deck, c.Arguments);
    EXPECT_EQ(run.Status, 0) << run.Err;
    // A ZO that is overridden is not worth a warning, so standard error stays empty in all three
    // cases.
    EXPECT_EQ(run.Err, "");
    EXPECT_NE(run.Out.find("Reference impedance: " + Printed("%.2Lf", c.Ohms) + " ohms\n"),
              std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find(Printed("  %7s  ", FormatVswr(z, c.Ohms).c_str())), std::string::npos)
        << run.Out;
  }
}

TEST(DeckCardOrder, ComputeWarnsOfTrapsOnStandardError) {
  TempDir dir;
  Outcome late = Compute(dir, Head + "FR 0 1 0 0 29 0\nEX 0 1 6 0 1 0\nRP 0 1 1 1000 90 0 0 0\n"
                                 "GN 2 0 0 0 13 0.005\nEN\n");
  // A warning leaves the exit status at 0.
  EXPECT_EQ(late.Status, 0) << late.Err;
  // The whole of standard error is compared, so a second warning would fail here.
  EXPECT_EQ(late.Err, "korvanex: " + dir.File("deck.nec") +
                          ": warning: GN on line 8 comes after the RP on line 7: that pattern was "
                          "computed in free space.\n");
  // No computation follows the GN, and the report must agree with the warning about the ground
  // used.
  EXPECT_NE(late.Out.find("(FREE SPACE)"), std::string::npos) << late.Out;
  Outcome early = Compute(dir, Head + "EX 0 1 6 0 1 0\nXQ\nFR 0 1 0 0 29 0\nXQ\nEN\n");
  EXPECT_EQ(early.Status, 0) << early.Err;
  EXPECT_NE(early.Err.find("XQ on line 6 comes before any FR: that computation was made at 299.8 MHz"),
            std::string::npos)
      << early.Err;
  EXPECT_NE(early.Out.find("Frequency 299.80 MHz"), std::string::npos) << early.Out;
}

TEST(DeckCardOrder, AStopOnACardKeepsTheFrequenciesFinishedBeforeIt) {
  TempDir dir;
  // Counted from the first card after GE, QQ is data card 4. The XQ before it has already computed
  // both steps of the FR card, 28 and 29 MHz; the XQ after it is not reached.
  Outcome run = Compute(dir, Head + "FR 0 2 0 0 28 1\nEX 0 1 6 0 1 0\nXQ\nQQ 1\nXQ\nEN\n");
  // The status tells of the failure although the finished frequencies are still written to
  // standard output.
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Out.find("Frequency 28.000 MHz"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("Frequency 29.000 MHz"), std::string::npos) << run.Out;
  EXPECT_EQ(run.Err.rfind("korvanex: " + dir.File("deck.nec") +
                              ": NEC stopped after 2 complete computations: FAULTY DATA CARD",
                          0),
            0u)
      << run.Err;
  EXPECT_NE(run.Err.find("(after data card 4, QQ)"), std::string::npos) << run.Err;
  // A stop before any frequency shows nothing.
  Outcome none = Compute(dir, Head + "QQ 1\nFR 0 2 0 0 28 1\nEX 0 1 6 0 1 0\nXQ\nEN\n");
  EXPECT_EQ(none.Status, 1);
  EXPECT_EQ(none.Out, "");
  EXPECT_NE(none.Err.find("FAULTY DATA CARD"), std::string::npos) << none.Err;
}

}  // namespace
