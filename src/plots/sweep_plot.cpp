/*
 * Plots a sweep in two or three stacked panels over a common frequency axis. ScalesOf first
 * settles the value ranges and the panel positions in one SweepScales; FrequencyX, VswrY, DbY and
 * OhmsY then turn values into pixels from it, and the panel functions draw only through them.
 * DrawSweepPlot computes the scales once and passes the same ones to each panel, which keeps the
 * curves, grids and labels in line. The panels read the first source of every step unchecked, so
 * DrawSweepPlot draws them only when each step has one.
 */
#include "plots/sweep_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "compute/pattern_summary.h"
#include "compute/reflection.h"
#include "compute/results_text.h"
#include "compute/sweep.h"
#include "console/screen.h"
#include "graphics/graphics.h"
#include "plots/picture_drawing.h"

namespace {

constexpr double HighestTopVswr = 10;
constexpr int FrequencyTicks = 5;
constexpr int GridDotStep = 12;  // pixels between the grid's dots
constexpr int FiguresTop = 26;   // the lowest VSWR, the band under it
constexpr int ScaleAbove = 12;   // a panel's scale line above its frame

// An infinite VSWR becomes 1e9, a finite number that the scale and VswrY can clamp to the panel's
// head. The computation must have a source.
double VswrOf(const Computation& c, long double reference) {
  Match m = MatchAgainst(c.Sources[0].Impedance, reference);
  return m.VswrFinite ? static_cast<double>(m.Vswr) : 1e9;
}

// A step of the ohms scale: 1, 2 or 5 times a power of ten, about a
// quarter of the span.
double OhmsStep(double span) {
  // The span must be above 0 for the logarithm. A span of 200 gives rough = 50 and power = 10, so
  // the step is 50; a span of 300 gives rough = 75, which 10, 20 and 50 all miss, so the step is
  // 100.
  double rough = span / 4, power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * power >= rough) return m * power;
  return 10 * power;
}

// Tick 0 is the lowest frequency and tick 4 the highest: from 14.0 to 14.4 MHz, tick 1 is 14.1.
double TickMHz(const SweepScales& s, int tick) {
  return s.LowMHz + (s.HighMHz - s.LowMHz) * tick / (FrequencyTicks - 1);
}

// The frame, and the inner frequency ticks as dotted uprights inside it.
void Frame(const SweepScales& s, int top, int bottom) {
  GraphColour(LightGrey);
  GraphRectangle(SweepLeft, top, SweepRight, bottom);
  GraphColour(DarkGrey);
  // The first and last ticks lie beside the frame's own uprights, so only ticks 1 to 3 are dotted.
  for (int i = 1; i + 1 < FrequencyTicks; ++i) {
    int x = FrequencyX(s, TickMHz(s, i));
    DottedLine(x, top + GridDotStep, x, bottom - 1, GridDotStep);
  }
}

// The frequencies once, under the lower panel.
void FrequencyLabels(const SweepScales& s) {
  GraphColour(LightGrey);
  GraphText(4, s.ImpedanceBottom + 3, "MHz");
  GraphJustify(HorizontalJustify::Centre);
  for (int i = 0; i < FrequencyTicks; ++i)
    GraphText(FrequencyX(s, TickMHz(s, i)), s.ImpedanceBottom + 3, Printed("%.3f", TickMHz(s, i)));
  // Justification stays set between texts, and the other texts here are placed by their left edge.
  GraphJustify(HorizontalJustify::Left);
}

void VswrFigures(const SweepFigures& f, const NecResults& sweep) {
  // Lowest serves as an index below, so it is used only when a lowest VSWR was found.
  if (!f.Given) return;
  GraphColour(VswrColour);
  GraphText(4, FiguresTop, Printed("lowest VSWR %.3f at %.4f MHz", f.LowestVswr,
                                   sweep.Computations[f.Lowest].FrequencyMHz));
  GraphColour(BandColour);
  GraphText(4, FiguresTop + 10,
            f.BandGiven ? Printed("VSWR <= 2: %.4f to %.4f MHz, %.4f MHz wide", f.BandLowMHz, f.BandHighMHz,
                                  f.BandHighMHz - f.BandLowMHz)
                        : std::string("VSWR <= 2 nowhere in the sweep"));
}

void VswrPanel(const NecResults& sweep, const SweepScales& s, long double reference) {
  Frame(s, s.VswrTop, s.VswrBottom);
  // A line at 2 and at every step above it, at most four lines.
  const int top = static_cast<int>(s.TopVswr), step = top <= 6 ? 1 : 2;
  // The head is drawn by the frame, so v stays below it: a top of 6 gives lines at 2, 3, 4 and 5,
  // a top of 10 gives 2, 4, 6 and 8.
  for (int v = 2; v < top; v += step) {
    GraphColour(v == 2 ? BandColour : DarkGrey);
    DottedLine(SweepLeft + GridDotStep, VswrY(s, v), SweepRight - 1, VswrY(s, v), GridDotStep);
  }
  GraphColour(LightGrey);
  GraphText(4, s.VswrTop - ScaleAbove,
            Printed("VSWR 1 (foot) to %d (head), dotted every %d from 2, 2 green", top, step));
  SweepFigures f = FigureSweep(sweep, reference);
  VswrFigures(f, sweep);
  // The band's edges and its three-pixel bar at VSWR 2 come before the curve, which then runs over
  // them.
  if (f.BandGiven) {
    GraphColour(BandColour);
    for (double edge : {f.BandLowMHz, f.BandHighMHz}) {
      GraphMoveTo(FrequencyX(s, edge), s.VswrTop + 1);
      GraphLineTo(FrequencyX(s, edge), s.VswrBottom - 1);
    }
    int y = VswrY(s, 2);
    FilledBox(FrequencyX(s, f.BandLowMHz), y - 1, FrequencyX(s, f.BandHighMHz), y + 1);
  }
  GraphColour(VswrColour);
  for (size_t i = 0; i < sweep.Computations.size(); ++i) {
    const Computation& c = sweep.Computations[i];
    // A VSWR above the scale runs along the panel's head, since VswrY clamps it.
    int x = FrequencyX(s, c.FrequencyMHz), y = VswrY(s, VswrOf(c, reference));
    if (i == 0) GraphMoveTo(x, y); else GraphLineTo(x, y);
  }
  // The curve is drawn even without a lowest VSWR; only the mark needs one.
  if (!f.Given) return;
  const Computation& low = sweep.Computations[f.Lowest];
  int x = FrequencyX(s, low.FrequencyMHz), y = VswrY(s, f.LowestVswr);
  GraphColour(LowestMarkColour);
  GraphRectangle(x - 3, y - 3, x + 3, y + 3);
}

// A panel of two curves on one scale from `low` to `high`: its frame, the
// dotted levels (0 lighter where `zeroLight`) and the scale line above it
// naming both curves in their colours. Returns the levels' step.
double TwoCurvePanel(const SweepScales& s, int top, int bottom, double low, double high,
                     int (*levelY)(const SweepScales&, double), const std::string& first,
                     int firstColour, const std::string& second, int secondColour, bool zeroLight) {
  Frame(s, top, bottom);
  const double step = OhmsStep(high - low);
  // Starts at the first multiple of the step not below the foot, so that 0 is among the levels
  // when the scale spans it: from -31 to 69 the step is 50 and the lines are at 0 and 50.
  for (double v = std::ceil(low / step) * step; v <= high; v += step) {
    // Repeated adding can leave a tiny remainder instead of exact 0, so anything within half a
    // step counts as the zero line.
    GraphColour(zeroLight && std::fabs(v) < step / 2 ? LightGrey : DarkGrey);
    DottedLine(SweepLeft + GridDotStep, levelY(s, v), SweepRight - 1, levelY(s, v), GridDotStep);
  }
  const int scaleY = top - ScaleAbove;
  // The texts are laid out at 8 pixels a character with one blank between them: after "R ohms" the
  // second name starts at 4 + 8 * 7 = 60.
  const int secondX = 4 + 8 * static_cast<int>(first.size() + 1);
  GraphColour(firstColour);
  GraphText(4, scaleY, first);
  GraphColour(secondColour);
  GraphText(secondX, scaleY, second);
  GraphColour(LightGrey);
  GraphText(secondX + 8 * static_cast<int>(second.size() + 1), scaleY,
            Printed("%.0f (foot) to %.0f (head), dotted every %g", low, high, step) +
                (zeroLight ? ", 0 light" : ""));
  return step;
}

// The whole pattern's maximum gain and that cut's F/B at each step; a step
// without the figure leaves a gap in its curve.
void GainPanel(const NecResults& sweep, const SweepScales& s) {
  TwoCurvePanel(s, s.GainTop, s.GainBottom, s.LowDb, s.HighDb, DbY, "gain dBi", GainColour, "F/B dB",
                FrontToBackColour, false);
  // One pass for each curve, because colour and pen position serve a single curve at a time.
  for (int part = 0; part < 2; ++part) {
    GraphColour(part == 0 ? GainColour : FrontToBackColour);
    bool drawing = false;
    for (const Computation& c : sweep.Computations) {
      const PatternMaximum top = WholePatternMaximum(c);
      // Given is tested first, as the maximum's Cut is used as an index only when there is a
      // maximum.
      const bool given = top.Given && (part == 0 || c.Cuts[top.Cut].FrontToBackGiven);
      if (!given) {
        // The next step that has the figure then starts a new stretch with GraphMoveTo instead of
        // a line across the gap.
        drawing = false;
        continue;
      }
      const int x = FrequencyX(s, c.FrequencyMHz);
      const int y = DbY(s, part == 0 ? top.Gain : c.Cuts[top.Cut].FrontToBack);
      if (!drawing) GraphMoveTo(x, y);
      GraphLineTo(x, y);  // from the step before; a lone step is a dot
      drawing = true;
    }
  }
}

// R is drawn first and X over it. This is the lowest panel with or without gains, so it also
// writes the frequencies for all of them.
void ImpedancePanel(const NecResults& sweep, const SweepScales& s) {
  TwoCurvePanel(s, s.ImpedanceTop, s.ImpedanceBottom, s.LowOhms, s.HighOhms, OhmsY, "R ohms",
                ResistanceColour, "X ohms", ReactanceColour, true);
  for (int part = 0; part < 2; ++part) {
    GraphColour(part == 0 ? ResistanceColour : ReactanceColour);
    for (size_t i = 0; i < sweep.Computations.size(); ++i) {
      const ComplexValue z = sweep.Computations[i].Sources[0].Impedance;
      int x = FrequencyX(s, sweep.Computations[i].FrequencyMHz), y = OhmsY(s, part == 0 ? z.Re : z.Im);
      if (i == 0) GraphMoveTo(x, y); else GraphLineTo(x, y);
    }
  }
  FrequencyLabels(s);
}

}  // namespace

// The ranges start from VSWR 1, 0 ohms and 0 dB and are only widened by the data, so those values
// are always on the scale. An empty sweep keeps the defaults. The steps are expected in rising
// frequency, since the first and the last give the axis its ends.
SweepScales ScalesOf(const NecResults& sweep, long double reference) {
  SweepScales s;
  const auto& steps = sweep.Computations;
  if (steps.empty()) return s;
  s.LowMHz = steps.front().FrequencyMHz;
  s.HighMHz = steps.back().FrequencyMHz;
  // A single step would leave a width of 0 for FrequencyX to divide by; at 14.2 MHz the axis
  // becomes 14.2 to 15.2.
  if (s.HighMHz <= s.LowMHz) s.HighMHz = s.LowMHz + 1;
  double highest = 1, low = 0, high = 0;
  for (const Computation& c : steps) {
    if (c.Sources.empty()) continue;
    highest = std::max(highest, VswrOf(c, reference));
    low = std::min({low, c.Sources[0].Impedance.Re, c.Sources[0].Impedance.Im});
    high = std::max({high, c.Sources[0].Impedance.Re, c.Sources[0].Impedance.Im});
  }
  // Rounded up to a whole number from 3 to 10: 1.4 gives 3, 4.2 gives 5, and an infinite VSWR
  // gives 10. At least 3 keeps the line at 2 inside the panel.
  s.TopVswr = std::clamp(std::ceil(highest), 3.0, HighestTopVswr);
  // Five percent on each side, but at least 1 ohm, so the scale is never of zero height: 0 to 100
  // ohms becomes -5 to 105.
  double margin = std::max(1.0, (high - low) * 0.05);
  s.LowOhms = low - margin;
  s.HighOhms = high + margin;
  s.Gains = SweepHasGains(sweep);
  if (s.Gains) {
    // Three panels in the room of two, each with its scale line above it.
    s.VswrBottom = 162;
    // The 22 pixels between one frame and the next hold the scale line, which starts 12 above its
    // panel.
    s.GainTop = 184;
    s.GainBottom = 284;
    s.ImpedanceTop = 306;
    double lowDb = 0, highDb = 0;
    for (const Computation& c : steps) {
      const PatternMaximum top = WholePatternMaximum(c);
      if (!top.Given) continue;
      lowDb = std::min(lowDb, top.Gain);
      highDb = std::max(highDb, top.Gain);
      if (c.Cuts[top.Cut].FrontToBackGiven) {
        lowDb = std::min(lowDb, c.Cuts[top.Cut].FrontToBack);
        highDb = std::max(highDb, c.Cuts[top.Cut].FrontToBack);
      }
    }
    // Whole decibels with at least 1 to spare: -3.2 to 21.4 becomes -5 to 23. Without any figures
    // the scale is -1 to 1, still not empty.
    s.LowDb = std::floor(lowDb) - 1;
    s.HighDb = std::ceil(highDb) + 1;
  }
  return s;
}

int FrequencyX(const SweepScales& s, double megahertz) {
  // The ends lie 2 pixels inside the frame, at 66 and 614. Frequencies outside the sweep are not
  // clamped.
  return SweepLeft + 2 +
         static_cast<int>(std::lround((SweepRight - SweepLeft - 4) * (megahertz - s.LowMHz) / (s.HighMHz - s.LowMHz)));
}

int VswrY(const SweepScales& s, double vswr) {
  double v = std::clamp(vswr, 1.0, s.TopVswr);
  // The curve keeps 1 pixel inside the frame. In the two-panel layout with a top of 3, VSWR 1 is
  // at row 211, 2 at 137 and 3 at 63.
  return s.VswrBottom - 1 - static_cast<int>(std::lround((s.VswrBottom - s.VswrTop - 2) * (v - 1) / (s.TopVswr - 1)));
}

int DbY(const SweepScales& s, double dB) {
  double v = std::clamp(dB, s.LowDb, s.HighDb);
  return s.GainBottom - 1 -
         static_cast<int>(std::lround((s.GainBottom - s.GainTop - 2) * (v - s.LowDb) / (s.HighDb - s.LowDb)));
}

int OhmsY(const SweepScales& s, double ohms) {
  double v = std::clamp(ohms, s.LowOhms, s.HighOhms);
  // In the two-panel layout with a scale of -5 to 105, 50 ohms is halfway, 89 pixels above row
  // 413, at row 324.
  return s.ImpedanceBottom - 1 -
         static_cast<int>(std::lround((s.ImpedanceBottom - s.ImpedanceTop - 2) * (v - s.LowOhms) / (s.HighOhms - s.LowOhms)));
}

void DrawSweepPlot(const NecResults& sweep, const std::string& deckName, long double reference) {
  const SweepScales s = ScalesOf(sweep, reference);
  ClearPicture(Printed("Sweep of %s: %zu frequencies, reference ", deckName.c_str(),
                       sweep.Computations.size()) + FormatOhms(reference),
               sweep.Comment.empty() ? "" : sweep.Comment[0]);
  // If one step lacks a source, only the heading and the keys are drawn.
  bool sources = !sweep.Computations.empty();
  for (const Computation& c : sweep.Computations) sources = sources && !c.Sources.empty();
  if (sources) {
    VswrPanel(sweep, s, reference);
    // Without gains GainTop and GainBottom are both 0, so this panel has no place to stand.
    if (s.Gains) GainPanel(sweep, s);
    ImpedancePanel(sweep, s);
  }
  // One row of keys: the scales and figures take the others.
  DrawPictureKeys("<T>able; <S>mith chart; <E>xport .s1p; <F1> help; <Esc> Finish", "");
}
