// The results of a run as text: the number formats shared by the results
// screen and the command line, the aligned report and the CSV rows.
#pragma once

#include <cstdio>
#include <string>

#include "compute/nec_results.h"

// printf into a string of up to 239 characters.
template <typename... Values>
std::string Printed(const char* format, Values... values) {
  char text[240];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

std::string FormatFrequency(double megahertz);  // "29.000 MHz"
std::string FormatImpedance(ComplexValue z);   // "71.93 - j0.73 ohms"
// "50.00 ohms", "0.001 ohms": two decimals, or the digits the value needs.
std::string FormatOhms(long double ohms);
std::string FormatGain(double dB);              // "2.13 dBi"; "-999.99" as "none"
std::string FormatWatts(double watts);          // "6.9509E-03 W"
std::string FormatVswr(ComplexValue z, long double referenceOhms);  // "1.44", "inf"
std::string FormatReflection(ComplexValue z, long double referenceOhms);  // "0.180"
std::string FormatPercent(double percent);      // "100.00 %"
// "theta = 90.00 deg": the angle a cut holds.
// A source as the deck names it and as NEC numbers it: "tag 1, segment 11
// (NEC segment 34)", the segment counted within its tag.
std::string SourceName(const NecResults& results, const SourceParameters& source);
std::string CutName(const PatternCut& cut);
// "max 2.13 dBi at theta 90.00, phi 0.00 deg; F/B 0.00 dB; -3 dB beamwidth 78.0 deg";
// over a ground the maximum's take-off angle follows its direction.
std::string CutSummary(const PatternCut& cut, bool overGround = false);
// "Maximum of 73 cuts: 8.63 dBi at theta 90.00, phi 0.00 deg" (with
// ", take-off 0.00 deg" over a ground): the whole pattern's, for more cuts
// than the two principal planes; "" for fewer, or no radiation.
std::string PatternMaximumLine(const Computation& computation);
// "input 6.9509E-03 W, radiated 6.9509E-03 W, structure loss 0.0000E+00 W,
// network loss 0.0000E+00 W, efficiency 100.00 %"
std::string PowerText(const PowerBudget& power);
// "nec2c computed no impedance, power budget (NAN in its output)"; "" when
// it computed everything it printed.
std::string NotComputedText(const Computation& computation);
// "1/6 (seg 6) to 2/6 (seg 17): -12.34 dB"
std::string CouplingLine(const CouplingFigure& figure);

// The whole run as aligned text (for --compute); `results` must be complete.
std::string ResultsReport(const NecResults& results, long double referenceOhms);
// The error of a run that stopped on a card after finishing the
// computations it holds: "NEC stopped after 2 complete computations: ...".
std::string StoppedAfter(const NecResults& partial);
// One CSV row per frequency and source, after a header row; the same
// columns for a single run and a sweep.
std::string ResultsCsv(const NecResults& results, long double referenceOhms);
