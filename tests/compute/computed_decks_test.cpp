// Decks the tests write, computed by nec2c: every figure the report prints
// equals nec2c's own output to the digits shown.
#include <gtest/gtest.h>

#include <regex>

#include "compute/nec_run.h"
#include "compute/reflection.h"
#include "compute/results_text.h"
#include "tests/compute/named_decks.h"

namespace {

double Number(const std::string& text) { return std::stod(text); }

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

TEST(ComputedDecks, ReportShowsNecsOwnFigures) {
  const std::regex source(
      "\\n +([0-9]+) +([0-9]+) +(\\S+) +(\\S+) +(\\S+) +(\\S+) +(\\S+) +(\\S+) +\\S+ +\\S+ +(\\S+)");
  const std::regex efficiency("EFFICIENCY += +([0-9.]+) Percent");
  const std::regex coupling("\\n +[0-9]+ +[0-9]+ +[0-9]+ +[0-9]+ +[0-9]+ +[0-9]+ +(-?[0-9.]+) ");
  for (const NamedDeck& deck : NamedDecks) {
    DeckComputation done = ComputeDeckText(deck.Text, KeepOutput::Yes);
    ASSERT_EQ(done.Fault, RunFault::None) << deck.Name << ": " << done.Message;
    const std::string report = ResultsReport(done.Results, 50);
    const std::string& out = done.Output;
    // Every source table row of nec2c's output appears in the report.
    size_t rows = 0;
    for (size_t at = out.find("ANTENNA INPUT PARAMETERS"); at != std::string::npos;
         at = out.find("ANTENNA INPUT PARAMETERS", at + 1)) {
      std::smatch m;
      std::string rest = out.substr(at);
      ASSERT_TRUE(std::regex_search(rest, m, source)) << deck.Name;
      ComplexValue z{Number(m[7]), Number(m[8])};
      char row[160];
      std::snprintf(row, sizeof row, "  %4s  %4s  %10s  %10s  %7s  %10s  %15s",
                    m[1].str().c_str(), m[2].str().c_str(), Fixed(z.Re, 2).c_str(),
                    Fixed(z.Im, 2).c_str(), FormatVswr(z, 50).c_str(),
                    FormatReflection(z, 50).c_str(), (m[9].str() + " W").c_str());
      EXPECT_NE(report.find(row), std::string::npos) << deck.Name << "\n" << row << "\n" << report;
      ++rows;
    }
    size_t sources = 0;
    for (const Computation& c : done.Results.Computations) sources += c.Sources.size();
    EXPECT_EQ(rows, sources) << deck.Name;
    for (std::sregex_iterator e(out.begin(), out.end(), efficiency), end; e != end; ++e) {
      EXPECT_NE(report.find("efficiency " + (*e)[1].str() + " %"), std::string::npos) << deck.Name;
    }
    for (std::sregex_iterator e(out.begin(), out.end(), coupling), end; e != end; ++e) {
      EXPECT_NE(report.find(": " + Fixed(Number((*e)[1]), 2) + " dB"), std::string::npos)
          << deck.Name;
    }
    // The maximum of each cut is the largest total gain nec2c printed in it.
    size_t cuts = 0;
    for (const Computation& c : done.Results.Computations) {
      for (const PatternCut& cut : c.Cuts) {
        ++cuts;
        EXPECT_NE(report.find("max " + FormatGain(cut.MaxGain)), std::string::npos) << deck.Name;
        double largest = -1000;
        for (const PatternPoint& p : cut.Points) largest = std::max(largest, p.Total);
        EXPECT_EQ(cut.MaxGain, largest) << deck.Name;
        std::string line = Fixed(cut.MaxTheta, 2) + " +" + Fixed(cut.MaxPhi, 2) + " +\\S+ +\\S+ +" +
                           Fixed(cut.MaxGain, 2) + " ";
        EXPECT_TRUE(std::regex_search(out, std::regex(line))) << deck.Name << ": " << line;
      }
    }
    EXPECT_EQ(cuts, deck.Cuts) << deck.Name;
  }
}

TEST(ComputedDecks, CsvHasAHeaderAndOneRowPerFrequencyAndSource) {
  DeckComputation done = ComputeDeckText(NamedDecks[5].Text);
  ASSERT_EQ(done.Fault, RunFault::None) << done.Message;
  std::string csv = ResultsCsv(done.Results, 75);
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = csv.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(csv.substr(at, end - at));
  }
  ASSERT_EQ(lines.size(), 4u) << csv;
  EXPECT_EQ(lines[0],
            "frequency_mhz,tag,segment,r_ohms,x_ohms,vswr_75,input_power_w,efficiency_percent");
  const char* frequencies[] = {"28,", "28.5,", "29,"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(lines[i + 1].rfind(frequencies[i], 0), 0u) << lines[i + 1];
    EXPECT_EQ(std::count(lines[i + 1].begin(), lines[i + 1].end(), ','), 7) << lines[i + 1];
  }
}

}  // namespace
