/*
 * Turns the figures of a run into text, from single numbers with their units up to the aligned
 * report and the CSV table. The small formatters build on Printed, the line builders combine them,
 * and ResultsReport strings the lines together frequency by frequency; ResultsCsv prints plain
 * numbers in its own formats instead. A missing figure becomes a word, a dash or an empty field,
 * so that it is not mistaken for a zero.
 */
#include "compute/results_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "compute/pattern_summary.h"
#include "compute/reflection.h"

namespace {

// The value for no radiation is -999.99; the threshold sits a little above it, so the test does
// not hang on the exact decimals.
bool NoGain(double dB) { return dB <= -999.0; }

constexpr long double LargestShownVswr = 999.0L;

}  // namespace

std::string FormatFrequency(double megahertz) {
  // Written as a negation so that NaN also leaves here, before the logarithm is cast to int.
  if (!(megahertz < 1e12)) return Printed("%g MHz", megahertz);
  // Five significant digits, as nec2c prints it.
  int decimals = megahertz > 0 ? 4 - static_cast<int>(std::floor(std::log10(megahertz))) : 4;
  // From 100000 MHz up the count turns negative, which printf would treat as no precision given
  // and print six decimals.
  if (decimals < 0) decimals = 0;
  if (decimals > 9) decimals = 9;
  return Printed("%.*f MHz", decimals, megahertz);
}

// The sign is printed apart from the magnitude, so -0.73 reads "- j0.73" and not "+ j-0.73".
std::string FormatImpedance(ComplexValue z) {
  return Printed("%.2f %c j%.2f ohms", z.Re, z.Im < 0 ? '-' : '+', std::fabs(z.Im));
}

std::string FormatOhms(long double ohms) {
  // Two decimals unless the value needs more to be told apart (0.001 ohms).
  std::string two = Printed("%.2Lf", ohms);
  // The rounded text is read back and compared: 50 comes back as 50 and stays "50.00", while 0.001
  // comes back as 0 and is printed with up to seven significant digits.
  if (std::fabs(std::strtold(two.c_str(), nullptr) - ohms) <= 1e-6L * std::fabs(ohms)) return two + " ohms";
  return Printed("%.7Lg ohms", ohms);
}

std::string FormatGain(double dB) { return NoGain(dB) ? "none" : Printed("%.2f dBi", dB); }

std::string FormatWatts(double watts) { return Printed("%.4E W", watts); }

std::string FormatVswr(ComplexValue z, long double referenceOhms) {
  Match m = MatchAgainst(z, referenceOhms);
  if (!m.VswrFinite) return "inf";
  // Beyond this the figure says only "mismatched" and would break columns.
  return m.Vswr > LargestShownVswr ? "> 999" : Printed("%.2Lf", m.Vswr);
}

std::string FormatReflection(ComplexValue z, long double referenceOhms) {
  return Printed("%.3Lf", MatchAgainst(z, referenceOhms).Reflection);
}

std::string FormatPercent(double percent) { return Printed("%.2f %%", percent); }

// A cut holds one angle while the other runs, so a varying phi means that theta is the fixed one.
std::string CutName(const PatternCut& cut) {
  return Printed("%s = %.2f deg", cut.PhiVaries ? "theta" : "phi", cut.FixedAngle);
}

std::string DirectionText(double theta, double phi, bool overGround) {
  std::string text = Printed("at theta %.2f, phi %.2f deg", theta, phi);
  if (overGround) text += Printed(", take-off %.2f deg", TakeOffAngle(theta));
  return text;
}

std::string CutSummary(const PatternCut& cut, bool overGround) {
  // Without radiation the maximum has no direction to report, so the summary stops here.
  if (NoGain(cut.MaxGain)) return "no radiation";
  std::string text = "max " + FormatGain(cut.MaxGain) + " " +
                     DirectionText(cut.MaxTheta, cut.MaxPhi, overGround);
  text += cut.FrontToBackGiven ? Printed("; F/B %.2f dB", cut.FrontToBack) : "; F/B -";
  text += cut.BeamwidthGiven ? Printed("; -3 dB width %.1f deg", cut.Beamwidth)
                             : "; -3 dB width -";
  return text;
}

std::string PatternMaximumLine(const Computation& c) {
  PatternMaximum top = WholePatternMaximum(c);
  if (c.Cuts.size() <= 2 || !top.Given) return "";
  return Printed("Maximum of %zu cuts: ", c.Cuts.size()) + FormatGain(top.Gain) + " " +
         DirectionText(top.Theta, top.Phi, OverGround(c));
}

std::string PowerText(const PowerBudget& p) {
  return "input " + FormatWatts(p.Input) + ", radiated " + FormatWatts(p.Radiated) +
         ", structure loss " + FormatWatts(p.StructureLoss) + ", network loss " +
         FormatWatts(p.NetworkLoss) + ", efficiency " + FormatPercent(p.Efficiency);
}

std::string NotComputedText(const Computation& c) {
  if (c.NotComputed.empty()) return "";
  std::string text = "nec2c computed no ";
  for (size_t i = 0; i < c.NotComputed.size(); ++i) {
    // Two names join as "a and b", three as "a, b and c".
    if (i > 0) text += i + 1 == c.NotComputed.size() ? " and " : ", ";
    text += c.NotComputed[i];
  }
  return text + " (NAN in its output)";
}

std::string CouplingLine(const CouplingFigure& f) {
  std::string text = Printed("%d/%d (seg %d) to %d/%d (seg %d): ", f.Tag1, f.Segment1, f.Number1,
                             f.Tag2, f.Segment2, f.Number2);
  return text + (f.Given ? Printed("%.2f dB", f.MaxCoupling) : "not computable");
}

// Counts the segments with the source's tag up to its absolute number, so the order of
// results.Segments does not matter. With tag 1 on segments 1 to 5 and 20 to 25, NEC segment 21 is
// the tag's segment 7. When the source's segment is not found under its tag, the count would
// mislead and the NEC number stands alone.
std::string SourceName(const NecResults& results, const SourceParameters& source) {
  int within = 0;
  bool found = false;
  for (const SegmentGeometry& s : results.Segments) {
    if (s.Tag != source.Tag || s.Number > source.Segment) continue;
    ++within;
    found = found || s.Number == source.Segment;
  }
  if (!found) return Printed("tag %d, NEC segment %d", source.Tag, source.Segment);
  return Printed("tag %d, segment %d (NEC segment %d)", source.Tag, within, source.Segment);
}

std::string ResultsReport(const NecResults& results, long double referenceOhms) {
  std::string text;
  // Joined directly because Printed would cut a long comment line at 239 characters.
  for (const std::string& line : results.Comment) text += line + "\n";
  text += Printed("Segments: %d", results.SegmentCount);
  if (results.PatchCount > 0) text += Printed(", patches: %d", results.PatchCount);
  text += "\nReference impedance: " + FormatOhms(referenceOhms) + "\n";
  for (const Computation& c : results.Computations) {
    text += "\nFrequency " + FormatFrequency(c.FrequencyMHz);
    if (!c.Environment.empty()) text += " (" + c.Environment + ")";
    text += "\n";
    if (!c.NotComputed.empty()) text += "  " + NotComputedText(c) + "\n";
    if (!c.Sources.empty()) {
      text += "   Tag   Seg    R (ohms)    X (ohms)     VSWR  Reflection      Input power\n";
      for (const SourceParameters& s : c.Sources) {
        // The field widths match the heading above; change both together.
        text += Printed("  %4d  %4d  %10.2f  %10.2f  %7s  %10s  %15s\n", s.Tag, s.Segment,
                        s.Impedance.Re, s.Impedance.Im,
                        FormatVswr(s.Impedance, referenceOhms).c_str(),
                        FormatReflection(s.Impedance, referenceOhms).c_str(),
                        FormatWatts(s.Power).c_str());
      }
    }
    if (c.Power.Given) text += "  Power: " + PowerText(c.Power) + "\n";
    if (!PatternMaximumLine(c).empty()) text += "  " + PatternMaximumLine(c) + "\n";
    for (const PatternCut& cut : c.Cuts) {
      text += "  Pattern " + CutName(cut) + ": " + CutSummary(cut, OverGround(c)) + "\n";
    }
    for (const CouplingFigure& f : c.Coupling) text += "  Coupling " + CouplingLine(f) + "\n";
  }
  return text;
}

std::string StoppedAfter(const NecResults& partial) {
  const size_t count = partial.Computations.size();
  return "NEC stopped after " + std::to_string(count) +
         (count == 1 ? " complete computation: " : " complete computations: ") +
         partial.Error;
}

// The VSWR column carries its reference in its name, "vswr_50" for 50 ohms. A frequency without
// sources gives no row; with several sources its efficiency and pattern figures repeat on each of
// their rows.
std::string ResultsCsv(const NecResults& results, long double referenceOhms) {
  // Columns are only ever added at the end, so that scripts reading the
  // earlier ones by position keep working.
  std::string text = "frequency_mhz,tag,segment,r_ohms,x_ohms,vswr" +
                     Printed("_%g", static_cast<double>(referenceOhms)) +
                     ",input_power_w,efficiency_percent,reflection,max_gain_dbi,front_to_back_db\n";
  for (const Computation& c : results.Computations) {
    const PatternMaximum top = WholePatternMaximum(c);
    for (const SourceParameters& s : c.Sources) {
      Match m = MatchAgainst(s.Impedance, referenceOhms);
      text += Printed("%.9g,%d,%d,%.5g,%.5g,", c.FrequencyMHz, s.Tag, s.Segment, s.Impedance.Re,
                      s.Impedance.Im);
      text += m.VswrFinite ? Printed("%.4Lf", m.Vswr) : "inf";
      text += Printed(",%.5g,", s.Power);
      // An empty field keeps the later columns in place when there is no power budget.
      text += c.Power.Given ? Printed("%.2f", c.Power.Efficiency) : "";
      text += Printed(",%.4Lf,", m.Reflection);
      if (top.Given) {
        // top.Cut indexes c.Cuts. The front-to-back ratio belongs to the cut with the highest gain
        // and need not be the best ratio among the cuts.
        const PatternCut& cut = c.Cuts[top.Cut];
        text += Printed("%.2f,", top.Gain) + (cut.FrontToBackGiven ? Printed("%.2f", cut.FrontToBack) : "");
      } else {
        // This comma stands for the one after the gain above, so both last fields stay empty and
        // the row keeps its 11 columns.
        text += ",";
      }
      text += "\n";
    }
  }
  return text;
}
