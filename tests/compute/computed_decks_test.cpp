// Decks the tests write, computed by nec2c: every figure the report prints
// equals nec2c's own output to the digits shown.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <vector>

#include "compute/nec_run.h"
#include "compute/reflection.h"
#include "compute/results_text.h"
#include "tests/support/named_decks.h"

namespace {

// Sends card decks through ComputeDeckText and compares the parsed record and the printed report
// or CSV with nec2c's raw text. Where figures are checked against that text, KeepOutput::Yes is
// passed and the test reads them from it again with regular expressions or a small line reader, so
// the parser is not checked against itself. Number and Fixed convert between printed text and
// doubles for these comparisons. The Fault of a run is looked at first, since the results mean
// little without it.
double Number(const std::string& text) { return std::stod(text); }

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

TEST(ComputedDecks, ReportShowsNecsOwnFigures) {
  // Tag and segment are groups 1 and 2, the impedance is groups 7 and 8, and group 9 is the input
  // power. The two columns between impedance and power are matched but not captured. Heading lines
  // do not match, as a row must begin with two whole numbers.
  const std::regex source(
      "\\n +([0-9]+) +([0-9]+) +(\\S+) +(\\S+) +(\\S+) +(\\S+) +(\\S+) +(\\S+) +\\S+ +\\S+ +(\\S+)");
  const std::regex efficiency("EFFICIENCY += +([0-9.]+) Percent");
  // A coupling row is recognised by the six whole numbers in front of its figure.
  const std::regex coupling("\\n +[0-9]+ +[0-9]+ +[0-9]+ +[0-9]+ +[0-9]+ +[0-9]+ +(-?[0-9.]+) ");
  for (const NamedDeck& deck : NamedDecks) {
    DeckComputation done = ComputeDeckText(deck.Text, KeepOutput::Yes);
    ASSERT_EQ(done.Fault, RunFault::None) << deck.Name << ": " << done.Message;
    const std::string report = ResultsReport(done.Results, 50);
    const std::string& out = done.Output;
    // Every source table row of nec2c's output appears in the report.
    size_t rows = 0;
    // Searching on from at + 1 steps past the heading just found; from `at` the loop would find
    // the same one for ever.
    for (size_t at = out.find("ANTENNA INPUT PARAMETERS"); at != std::string::npos;
         at = out.find("ANTENNA INPUT PARAMETERS", at + 1)) {
      std::smatch m;
      // The match results point into this string, so it must be a named variable that outlives
      // them.
      std::string rest = out.substr(at);
      // This finds the first row after the heading, one for each table. The count against the
      // record's sources below therefore relies on decks that print one source per table.
      ASSERT_TRUE(std::regex_search(rest, m, source)) << deck.Name;
      ComplexValue z{Number(m[7]), Number(m[8])};
      char row[160];
      // The row is rebuilt with the report's column widths. VSWR and reflection are worked out
      // from the impedance as nec2c printed it, so the report has to agree with the printed
      // figures.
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
        // Starts below the -999.99 that nec2c prints for no gain, so a cut holding nothing else
        // still finds its maximum.
        double largest = -1000;
        for (const PatternPoint& p : cut.Points) largest = std::max<double>(largest, p.Total);
        EXPECT_EQ(cut.MaxGain, largest) << deck.Name;
        // The two columns skipped here, between the angles and the total, are the vertical and
        // horizontal gains.
        std::string line = Fixed(cut.MaxTheta, 2) + " +" + Fixed(cut.MaxPhi, 2) + " +\\S+ +\\S+ +" +
                           Fixed(cut.MaxGain, 2) + " ";
        EXPECT_TRUE(std::regex_search(out, std::regex(line))) << deck.Name << ": " << line;
      }
    }
    EXPECT_EQ(cuts, deck.Cuts) << deck.Name;
  }
}

TEST(ComputedDecks, LossesTakeOffAnglesAndTheWholePatternsMaximumAreNecsOwn) {
  // Copper wires (LD 5) lose power in the structure, a line with a shunt
  // conductance (TL) in the network; over the ground each cut's maximum
  // has a take-off angle, and four cuts get the whole pattern's line.
  DeckComputation done = ComputeDeckText(
      "CM two dipoles over ground, one fed through a lossy line\nCE\n"
      "GW 1 11 -2.5 0 5 2.5 0 5 0.001\nGW 2 11 -2.5 3 5 2.5 3 5 0.001\nGE 1\nGN 1\n"
      "LD 5 0 0 0 5.8E7\nTL 1 6 2 6 50 3 0.002 0 0 0\nFR 0 1 0 0 29 0\nEX 0 1 6 0 1 0\n"
      "RP 0 10 4 1000 0 0 10 45\nEN\n",
      KeepOutput::Yes);
  ASSERT_EQ(done.Fault, RunFault::None) << done.Message;
  const std::string report = ResultsReport(done.Results, 50);
  std::smatch structure, network;
  ASSERT_TRUE(std::regex_search(done.Output, structure, std::regex("STRUCTURE LOSS= +(\\S+) Watts")));
  ASSERT_TRUE(std::regex_search(done.Output, network, std::regex("NETWORK LOSS += +(\\S+) Watts")));
  // Both losses must be above zero, or the deck would not exercise the loss line at all.
  EXPECT_GT(Number(structure[1]), 0);
  EXPECT_GT(Number(network[1]), 0);
  EXPECT_NE(report.find("structure loss " + structure[1].str() + " W, network loss " + network[1].str() +
                        " W, efficiency "),
            std::string::npos)
      << report;
  const Computation& c = done.Results.Computations.at(0);
  ASSERT_EQ(c.Cuts.size(), 4u);
  double best = -1000, bestTheta = 0, bestPhi = 0;
  for (const PatternCut& cut : c.Cuts) {
    // Take-off is counted up from the horizon and theta down from the zenith, so theta 60 reads as
    // a take-off of 30.
    EXPECT_NE(report.find(CutName(cut) + ": max " + FormatGain(cut.MaxGain) + " at theta " +
                          Fixed(cut.MaxTheta, 2) + ", phi " + Fixed(cut.MaxPhi, 2) + " deg, take-off " +
                          Fixed(90 - cut.MaxTheta, 2) + " deg;"),
              std::string::npos)
        << report;
    for (const PatternPoint& p : cut.Points) {
      // The strict comparison keeps the first of equal gains. At theta 0 the four cuts share one
      // direction, and a tie there goes to the earliest cut.
      if (p.Total > best) {
        best = p.Total;
        bestTheta = p.Theta;
        bestPhi = p.Phi;
      }
    }
  }
  EXPECT_NE(report.find("\n  Maximum of 4 cuts: " + FormatGain(best) + " at theta " + Fixed(bestTheta, 2) +
                        ", phi " + Fixed(bestPhi, 2) + " deg, take-off " + Fixed(90 - bestTheta, 2) +
                        " deg\n  Pattern "),
            std::string::npos)
      << report;
}

// The record keeps pattern figures in hundredths: each of nec2c's pattern
// rows must read back as the very double its text reads as, and print as
// that text. A ground deck adds -999.99, negative and fractional angles
// (nec2c prints -45.125 as -45.12).
TEST(ComputedDecks, EveryPatternFigureReadsBackAsNecPrintedIt) {
  std::vector<NamedDeck> decks(std::begin(NamedDecks), std::end(NamedDecks));
  // The first RP has four phi values and the second has one, so there are five cuts at each of two
  // frequencies, 10 in all. The last phi of the first RP is -180.5 + 3 * 45.125 = -45.125.
  decks.push_back({"fractional angles over ground",
                   "CM angles\nCE\nGW 1 11 0 0 0.5 0 0 5.5 0.001\nGE 1\nGN 1\nFR 0 2 0 0 28 1\n"
                   "EX 0 1 6 0 1 0\nRP 0 3 4 1000 -0.25 -180.5 30.25 45.125\n"
                   "RP 0 7 1 1000 0.01 33.33 14.99 0\nEN\n",
                   10});
  for (const NamedDeck& deck : decks) {
    DeckComputation done = ComputeDeckText(deck.Text, KeepOutput::Yes);
    ASSERT_EQ(done.Fault, RunFault::None) << deck.Name << ": " << done.Message;
    // Flattened in the order of computation, cut and point, so that the n-th printed pattern row
    // can be paired with the n-th entry. The pointers refer into `done`, which stays unchanged in
    // this loop.
    std::vector<const PatternPoint*> points;
    for (const Computation& c : done.Results.Computations)
      for (const PatternCut& cut : c.Cuts)
        for (const PatternPoint& p : cut.Points) points.push_back(&p);
    std::istringstream out(done.Output);
    size_t row = 0;
    // Two steps lead into a table: its heading sets inPattern, then the line of units with DEGREES
    // sets inRows. The first line that is not a data row clears both, ready for the next table.
    bool inPattern = false, inRows = false;
    for (std::string line; std::getline(out, line);) {
      if (line.find("RADIATION PATTERNS") != std::string::npos) inPattern = true;
      if (!inPattern) continue;
      if (!inRows) {
        inRows = line.find("DEGREES") != std::string::npos;
        continue;
      }
      std::istringstream words(line);
      std::string text[5];
      for (std::string& t : text) words >> t;
      // Five filled words mean the first is not empty, so back() is reached only with a character
      // to return. The cast is needed because isdigit is undefined for negative char values.
      if (text[4].empty() || !std::isdigit(static_cast<unsigned char>(text[0].back()))) {
        inPattern = inRows = false;
        continue;
      }
      // Stops the test before the index below could run past the end.
      ASSERT_LT(row, points.size()) << deck.Name;
      const PatternPoint& p = *points[row];
      const double figures[5] = {p.Theta, p.Phi, p.Vertical, p.Horizontal, p.Total};
      for (int k = 0; k < 5; ++k) {
        // Exact equality is meant: a figure kept as hundredths must divide back to the same double
        // that strtod reads from the text.
        EXPECT_EQ(figures[k], std::strtod(text[k].c_str(), nullptr)) << deck.Name << " row " << row << ": " << line;
        EXPECT_EQ(Fixed(figures[k], 2), text[k]) << deck.Name << " row " << row << ": " << line;
      }
      ++row;
    }
    EXPECT_EQ(row, points.size()) << deck.Name;
    // Equal counts of zero would also pass the check above; this makes a deck with cuts yield
    // rows, and a deck without cuts none.
    EXPECT_EQ(row > 0, deck.Cuts > 0) << deck.Name;
  }
}

TEST(ComputedDecks, NanFiguresAreNeverShownAsResults) {
  // nec2c prints NAN for every figure of a wire of conductivity NAN: no
  // figures at all is a fault; a frequency beyond any number (29 + 1E308
  // MHz) leaves only that step's figures out, and names them.
  DeckComputation none = ComputeDeckText(
      "CM nan\nCE\nGW 1 11 0 0 -2.5 0 0 2.5 0.001\nGE 0\nLD 5 1 0 0 nan\nFR 0 1 0 0 29 0\n"
      "EX 0 1 6 0 1 0\nXQ\nEN\n");
  EXPECT_EQ(none.Fault, RunFault::NecError);
  // rfind with position 0 looks at the start of the string alone, so the message must begin with
  // these words.
  EXPECT_EQ(none.Message.rfind("nec2c computed no figures: its output holds NAN", 0), 0u) << none.Message;
  // The fault was found by reading the output, not reported by nec2c itself.
  EXPECT_FALSE(none.Results.ErrorFromNec);

  DeckComputation some = ComputeDeckText(
      "CM part\nCE\nGW 1 11 0 0 -2.5 0 0 2.5 0.001\nGE 0\nFR 0 2 0 0 29 1e308\n"
      "EX 0 1 6 0 1 0\nXQ\nEN\n");
  ASSERT_EQ(some.Fault, RunFault::None) << some.Message;
  // The step without figures keeps its place in the list, so computations still line up with the
  // frequencies of the FR card.
  ASSERT_EQ(some.Results.Computations.size(), 2u);
  EXPECT_EQ(some.Results.Computations[0].Sources.size(), 1u);
  EXPECT_TRUE(some.Results.Computations[0].NotComputed.empty());
  EXPECT_TRUE(some.Results.Computations[1].Sources.empty());
  EXPECT_EQ(NotComputedText(some.Results.Computations[1]),
            "nec2c computed no impedance, currents and power budget (NAN in its output)");
  EXPECT_NE(ResultsReport(some.Results, 50).find("  nec2c computed no impedance"), std::string::npos);
}

TEST(ComputedDecks, CsvHasAHeaderAndOneRowPerFrequencyAndSource) {
  DeckComputation done = ComputeDeckText(NamedDecks[5].Text);
  ASSERT_EQ(done.Fault, RunFault::None) << done.Message;
  std::string csv = ResultsCsv(done.Results, 75);
  std::vector<std::string> lines;
  // Text after the last newline is not collected, so the final row counts only if it ends with
  // one.
  for (size_t at = 0, end; (end = csv.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(csv.substr(at, end - at));
  }
  ASSERT_EQ(lines.size(), 4u) << csv;
  // The columns of a single run and of a sweep; new ones come at the end.
  EXPECT_EQ(lines[0],
            "frequency_mhz,tag,segment,r_ohms,x_ohms,vswr_75,input_power_w,efficiency_percent,"
            "reflection,max_gain_dbi,front_to_back_db");
  const char* frequencies[] = {"28,", "28.5,", "29,"};
  for (int i = 0; i < 3; ++i) {
    // The comma belongs to the prefix: without it \"28\" would also accept a row for 28.5.
    EXPECT_EQ(lines[i + 1].rfind(frequencies[i], 0), 0u) << lines[i + 1];
    // Ten commas separate the header's eleven columns, so a row with nothing to show in a column
    // must still leave its place.
    EXPECT_EQ(std::count(lines[i + 1].begin(), lines[i + 1].end(), ','), 10) << lines[i + 1];
  }
}

}  // namespace
