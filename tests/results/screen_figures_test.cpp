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
        // The source named by its tag and NEC's number, its figures on the row under it.
        char row[160];
        std::snprintf(row, sizeof row, " tag %s, segment [0-9]+ \\(NEC segment %s\\):\\s*\\|\\n[ 0-9]*\\|          %s",
                      (*m)[1].str().c_str(), (*m)[2].str().c_str(),
                      std::regex_replace(FormatImpedance(z) + std::string(26 - FormatImpedance(z).size(), ' ') +
                                             Printed("%6s", FormatVswr(z, 50).c_str()),
                                         std::regex("[+.]"), "\\$&")
                          .c_str());
        EXPECT_TRUE(std::regex_search(Screen(), std::regex(row)))
            << deck.Name << " page " << page + 1 << ": " << row << "\n" << Screen();
      }
      EXPECT_GT(rows, 0u) << deck.Name;
    }
    EXPECT_EQ(page, done.Results.Computations.size()) << deck.Name;
  }
}

}  // namespace
