// The results screen of the decks the compute tests write: every source
// row nec2c printed, page by page, stands on the screen to the digits shown.
#include <gtest/gtest.h>

#include <regex>

#include "compute/nec_run.h"
#include "compute/reflection.h"
#include "compute/results_text.h"
#include "results/compute_screens.h"
#include "tests/support/named_decks.h"
#include "tests/support/console_fixture.h"

namespace {

class ScreenFiguresTest : public ConsoleTest {};

TEST_F(ScreenFiguresTest, EverySourceOfNecsOutputIsOnItsPage) {
  // Tag, segment, then voltage, current and impedance pairs of a source row.
  const std::regex source("\\n +([0-9]+) +([0-9]+) +\\S+ +\\S+ +\\S+ +\\S+ +(\\S+) +(\\S+) ");
  for (const NamedDeck& deck : NamedDecks) {
    DeckComputation done = ComputeDeckText(deck.Text, KeepOutput::Yes);
    ASSERT_EQ(done.Fault, RunFault::None) << deck.Name << ": " << done.Message;
    const std::string& out = done.Output;
    size_t page = 0;
    for (size_t at = out.find("ANTENNA INPUT PARAMETERS"); at != std::string::npos;
         at = out.find("ANTENNA INPUT PARAMETERS", at + 1), ++page) {
      ConInstall(&con);
      con.ClearKeys();
      for (size_t k = 0; k < page; ++k) con.Type("{PgDn}");
      EXPECT_THROW(ShowResultsScreen(done.Results, "deck.nec"), KeyScriptExhausted);
      std::string rest = out.substr(at, out.find("CURRENTS", at) - at);
      size_t rows = 0;
      for (std::sregex_iterator m(rest.begin(), rest.end(), source), end; m != end; ++m, ++rows) {
        ComplexValue z{std::stod((*m)[3]), std::stod((*m)[4])};
        char row[120];
        std::snprintf(row, sizeof row, "%4s %4s  %-26s%6s", (*m)[1].str().c_str(),
                      (*m)[2].str().c_str(), FormatImpedance(z).c_str(), FormatVswr(z, 50).c_str());
        EXPECT_NE(Screen().find(row), std::string::npos)
            << deck.Name << " page " << page + 1 << ": " << row << "\n" << Screen();
      }
      EXPECT_GT(rows, 0u) << deck.Name;
    }
    EXPECT_EQ(page, done.Results.Computations.size()) << deck.Name;
  }
}

}  // namespace
