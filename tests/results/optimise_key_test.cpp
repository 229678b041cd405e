// O on the results screen hands the deck to the optimiser, which a higher
// layer provides: its refusal stands on row 24, a changed model ends the
// screen.
#include <gtest/gtest.h>

#include "results/compute_screens.h"
#include "tests/support/console_fixture.h"

namespace {

class OptimiseKeyTest : public ConsoleTest {};

int calls = 0;
std::string handed;

bool RefuseThenChange(const std::string& deckText, const std::string&, double mhz, std::string& message) {
  handed = deckText + " at " + std::to_string(static_cast<int>(mhz));
  if (++calls == 1) {
    message = "not this deck";
    return false;
  }
  return true;
}

TEST_F(OptimiseKeyTest, OHandsTheDeckToTheOptimiser) {
  NecResults results;
  results.Complete = true;
  Computation c;
  c.FrequencyMHz = 29;
  c.Sources.push_back({1, 7, {1, 0}, {0.01, 0}, {72, 3}, {0.01, 0}, 0.005});
  results.Computations.push_back(c);
  ResultsPictures pictures;
  pictures.Optimise = RefuseThenChange;
  bool changed = false;
  Drive("o", [&] { EXPECT_THROW(ShowResultsScreen(results, "d.nec", pictures, "DECK"), KeyScriptExhausted); });
  EXPECT_EQ(Row(24).substr(0, 15), "# not this deck");
  EXPECT_NE(Row(25).find("<O>ptimise"), std::string::npos) << Row(25);
  EXPECT_EQ(handed, "DECK at 29");
  Drive("O", [&] { changed = ShowResultsScreen(results, "d.nec", pictures, "DECK"); });
  EXPECT_TRUE(changed);
  // Without the deck's text (nothing to write evaluations from) O is not offered.
  Drive("O{Esc}", [&] { EXPECT_FALSE(ShowResultsScreen(results, "d.nec", pictures)); });
  EXPECT_EQ(Row(25).find("<O>"), std::string::npos) << Row(25);
  EXPECT_EQ(calls, 2);
}

}  // namespace
