// Decks on which nec2c computes for ever (each measured: still running
// after 5 s, where the deck beside it finishes at once) are refused before
// nec2c starts, naming the card and its line; their neighbours that finish
// are left to nec2c.
#include "compute/runaway_cards.h"

#include <gtest/gtest.h>

#include "compute/nec_run.h"
#include "platform/processes.h"
#include "platform/scripted_processes.h"

namespace {

// A dipole of five segments, with `geometry` after its wire and `frequency`
// as its FR card.
std::string Deck(const std::string& geometry, const std::string& frequency = "FR 0 1 0 0 30 0") {
  return "CM runaway\nCE\nGW 1 5 0 0 -1 0 0 1 .001\n" + geometry + "GE 0\n" + frequency +
         "\nEX 0 1 3 0 1 0\nXQ\nEN\n";
}

TEST(RunawayCards, RefusedWithTheCardAndItsLine) {
  const struct {
    std::string Deck;
    std::string Problem;  // "" for a deck nec2c finishes
  } cases[] = {
      {Deck(""), ""},
      {Deck("GW 2 5 0 0 0 0 0 0 .001\n"),
       "the card \"GW 2 5 0 0 0 0 0 0 .001\" on line 4 is a wire of zero length"},
      {Deck("GS 0 0 1E308\n"), "the card \"GS 0 0 1E308\" on line 4 scales the wires beyond 1E100 m"},
      {Deck("GS 0 0 1E200\n"), "the card \"GS 0 0 1E200\" on line 4 scales the wires beyond 1E100 m"},
      {Deck("GS 0 0 1E100\n"), ""},
      {Deck("GS 0 0 1E-300\n"), "the card \"GS 0 0 1E-300\" on line 4 scales a wire below 1E-100 m"},
      {Deck("GS 0 0 1E-20\n"), ""},  // nec2c fails on it itself
      {"CE\nGW 1 5 0 0 -1 0 0 1 0\nGC 0 0 1E308 .001 .002\nGE 0\nFR 0 1 0 0 30 0\nXQ\nEN\n",
       "the card \"GC 0 0 1E308 .001 .002\" on line 3 tapers its wire's segments over more than 15 powers of ten"},
      {"CE\nGW 1 5 0 0 -1 0 0 1 0\nGC 0 0 1E10 .001 .002\nGE 0\nFR 0 1 0 0 30 0\nXQ\nEN\n",
       "the card \"GC 0 0 1E10 .001 .002\" on line 3 tapers its wire's segments over more than 15 powers of ten"},
      {"CE\nGW 1 5 0 0 -1 0 0 1 0\nGC 0 0 0 .001 .002\nGE 0\nFR 0 1 0 0 30 0\nXQ\nEN\n",
       "the card \"GC 0 0 0 .001 .002\" on line 3 tapers its wire by a ratio of 0 or past any number"},
      {"CE\nGW 1 5 0 0 -1 0 0 1 0\nGC 0 0 100 .001 .002\nGE 0\nFR 0 1 0 0 30 0\nXQ\nEN\n", ""},
      {Deck("", "FR 0 1 0 0 -30 0"), "the card \"FR 0 1 0 0 -30 0\" on line 5 asks for a negative frequency"},
      {Deck("", "FR 0 3 0 0 30 -20"), "the card \"FR 0 3 0 0 30 -20\" on line 5 asks for a negative frequency"},
      {Deck("", "FR 1 3 0 0 30 -1"), "the card \"FR 1 3 0 0 30 -1\" on line 5 asks for a negative frequency"},
      {Deck("", "FR 0 3 0 0 30 -10"), ""},  // 30, 20 and 10 MHz
      {Deck("", "FR 0 2 0 0 29 1e308"), ""},  // finishes, without figures
      {Deck("", "fr,0,1,0,0,-30,0"), "the card \"fr,0,1,0,0,-30,0\" on line 5 asks for a negative frequency"},
  };
  for (const auto& c : cases) {
    const std::string problem = RunawayCardProblem(c.Deck);
    const std::string expected =
        c.Problem.empty() ? "" : c.Problem + ": nec2c would compute without end, so the deck is not started";
    EXPECT_EQ(problem, expected) << c.Deck;
  }
}

// The refusal comes before any process: nothing is started.
TEST(RunawayCards, NoRunStarts) {
  ScriptedProcesses none;
  ProcessInstall(&none);
  NecRun run;
  DeckComputation outcome;
  EXPECT_FALSE(run.Start(Deck("GS 0 0 1E308\n"), -1, outcome));
  ProcessInstall(nullptr);
  EXPECT_EQ(outcome.Fault, RunFault::Refused);
  EXPECT_EQ(outcome.Message,
            "The card \"GS 0 0 1E308\" on line 4 scales the wires beyond 1E100 m: nec2c would compute "
            "without end, so the deck is not started.");
  EXPECT_EQ(none.Started, 0);
}

}  // namespace
