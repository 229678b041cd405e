// The deck handed to nec2c asks for the currents a PT -1 card leaves out,
// and changes nothing else.
#include "compute/printed_currents.h"

#include <gtest/gtest.h>

#include "compute/nec_run.h"

namespace {

TEST(PrintedCurrents, OnlyAPtCardWithFirstIntegerMinusOneChanges) {
  struct Case {
    const char* deck;
    const char* expected;
  } cases[] = {
      {"CM x\r\nCE\r\nPT -1\r\nEN\r\n", "CM x\r\nCE\r\nPT 0 0 0 0\r\nEN\r\n"},
      {"PT  -1    0    0    0\r\n", "PT 0 0 0 0\r\n"},   // column layout
      {"PT-1,0,0,0,\n", "PT 0 0 0 0\n"},                  // comma layout, LF
      {"GE 0\nPT -1", "GE 0\nPT 0 0 0 0"},                // no line end at the end
      {"PT 0 0 0 0\r\n", "PT 0 0 0 0\r\n"},
      {"PT -10\r\n", "PT -10\r\n"},
      {"PT 2 1 3 4\r\n", "PT 2 1 3 4\r\n"},
      {"CM PT -1\r\n", "CM PT -1\r\n"},
      {"PT\r\n", "PT\r\n"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WithCurrentsPrinted(c.deck), c.expected) << c.deck;
}

TEST(PrintedCurrents, ADeckWithPtMinusOneIsComputedWithItsCurrents) {
  const char* deck =
      "CM dipole\r\nCE\r\nGW 1 7 0 0 -2.5 0 0 2.5 0.001\r\nGE 0\r\nPT -1\r\n"
      "FR 0 1 0 0 29 0\r\nEX 0 1 4 0 1 0\r\nXQ\r\nEN\r\n";
  DeckComputation run = ComputeDeckText(deck);
  ASSERT_EQ(run.Fault, RunFault::None) << run.Message;
  ASSERT_EQ(run.Results.Computations.size(), 1u);
  EXPECT_EQ(run.Results.Computations[0].Currents.size(), 7u);
}

}  // namespace
