#include "plots/polar_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "compute/results_text.h"
#include "console/screen.h"
#include "platform/graphics.h"
#include "plots/picture_drawing.h"

namespace {

constexpr long double Radian = 3.14159265358979323846L / 180.0L;
constexpr double NoGain = -999.0;
constexpr long double LinearRangeDb = 40.0L;
constexpr int PanelX = 420;
constexpr int AngleStep = 30;

int Rounded(long double value) { return static_cast<int>(std::lround(value)); }

// The angle that varies along the cut for a screen direction.
long double CutAngleAt(const PatternCut& cut, long double screenAngle) {
  long double angle = cut.PhiVaries ? screenAngle : 90.0L - screenAngle;
  angle = std::fmod(angle, 360.0L);
  return angle < 0 ? angle + 360.0L : angle;
}

void DrawCircle(int radius) {
  const int steps = 180;
  GraphMoveTo(PolarCentreX + radius, PolarCentreY);
  for (int i = 1; i <= steps; ++i) {
    long double a = 360.0L * i / steps * Radian;
    GraphLineTo(PolarCentreX + Rounded(radius * std::cos(a)), PolarCentreY - Rounded(radius * std::sin(a)));
  }
}

int RingRadius(const PolarPlot& plot, double outer, int level) {
  return Rounded(PolarRadius * RadiusFraction(outer - level, outer, plot.Scale));
}

// The rings' labels, drawn after the curves so that none is drawn over
// (the terminal then writes them as text).
void DrawRingLabels(const PolarPlot& plot, double outer) {
  GraphColour(LightGrey);
  for (int level : RingLevels(plot.Scale)) {
    GraphText(PolarCentreX + 3, PolarCentreY - RingRadius(plot, outer, level) + 2,
              level == 0 ? "0" : Printed("-%d", level));
  }
}

void DrawGrid(const PolarPlot& plot, double outer) {
  GraphTextFont(TextFont::Bitmap8x8);
  GraphJustify(HorizontalJustify::Left);
  for (int level : RingLevels(plot.Scale)) {
    GraphColour(level == 0 ? LightGrey : PolarGridColour);
    DrawCircle(RingRadius(plot, outer, level));
  }
  const PatternCut& first = *plot.Cuts.front();
  GraphJustify(HorizontalJustify::Centre);
  for (int a = 0; a < 360; a += AngleStep) {
    long double r = a * Radian;
    GraphColour(PolarGridColour);
    GraphMoveTo(PolarCentreX, PolarCentreY);
    GraphLineTo(PolarCentreX + Rounded(PolarRadius * std::cos(r)), PolarCentreY - Rounded(PolarRadius * std::sin(r)));
    GraphColour(LightGrey);
    GraphText(PolarCentreX + Rounded((PolarRadius + 16) * std::cos(r)),
              PolarCentreY - Rounded((PolarRadius + 9) * std::sin(r)) - 4,
              Printed("%d", Rounded(CutAngleAt(first, a))));
  }
  GraphJustify(HorizontalJustify::Left);
}

void DrawCut(const PolarPlot& plot, const PatternCut& cut, int colour, double outer) {
  GraphColour(colour);
  bool first = true;
  for (const PatternPoint& p : cut.Points) {
    int x, y;
    PolarPixel(p.Total, ScreenAngle(cut, p), outer, plot.Scale, x, y);
    if (first) GraphMoveTo(x, y); else GraphLineTo(x, y);
    first = false;
  }
  if (cut.Points.empty() || cut.MaxGain <= NoGain) return;
  // The maximum: a white box on the curve.
  PatternPoint top;
  top.Theta = cut.MaxTheta;
  top.Phi = cut.MaxPhi;
  int x, y;
  PolarPixel(cut.MaxGain, ScreenAngle(cut, top), outer, plot.Scale, x, y);
  GraphColour(PolarMarkerColour);
  GraphRectangle(x - 3, y - 3, x + 3, y + 3);
}

// The cut's figures in its colour, from row pixel `y` down; returns the
// next free row.
int DrawFigures(const PatternCut& cut, int colour, int y) {
  GraphColour(colour);
  GraphText(PanelX, y, CutName(cut));
  y += 12;
  if (cut.MaxGain <= NoGain) {
    GraphText(PanelX, y, "no radiation");
    return y + 20;
  }
  GraphText(PanelX, y, "max " + FormatGain(cut.MaxGain));
  y += 10;
  GraphText(PanelX, y, Printed(cut.PhiVaries ? " at phi %.1f deg" : " at theta %.1f deg",
                               cut.PhiVaries ? cut.MaxPhi : cut.MaxTheta));
  y += 10;
  GraphText(PanelX, y, cut.FrontToBackGiven ? Printed("F/B %.2f dB", cut.FrontToBack) : "F/B -");
  y += 10;
  GraphText(PanelX, y, cut.BeamwidthGiven ? Printed("-3 dB width %.1f deg", cut.Beamwidth)
                                          : "-3 dB width -");
  return y + 20;
}

}  // namespace

long double RadiusFraction(double gainDbi, double outerDbi, RadialScale scale) {
  if (gainDbi <= NoGain) return 0;
  long double below = std::max(0.0L, static_cast<long double>(outerDbi) - gainDbi);
  if (scale == RadialScale::Logarithmic) return std::pow(0.89L, below / 2.0L);
  return std::max(0.0L, 1.0L - below / LinearRangeDb);
}

std::vector<int> RingLevels(RadialScale scale) {
  if (scale == RadialScale::Logarithmic) return {0, 3, 10, 20, 30};
  return {0, 10, 20, 30};
}

long double ScreenAngle(const PatternCut& cut, const PatternPoint& point) {
  return cut.PhiVaries ? point.Phi : 90.0L - point.Theta;
}

void PolarPixel(double gainDbi, long double screenAngle, double outerDbi, RadialScale scale,
                int& x, int& y) {
  long double r = PolarRadius * RadiusFraction(gainDbi, outerDbi, scale);
  x = PolarCentreX + Rounded(r * std::cos(screenAngle * Radian));
  y = PolarCentreY - Rounded(r * std::sin(screenAngle * Radian));
}

double OuterRingDbi(const PolarPlot& plot) {
  double outer = NoGain;
  for (const PatternCut* cut : plot.Cuts) outer = std::max(outer, cut->MaxGain);
  return outer;
}

void DrawPolarPlot(const PolarPlot& plot) {
  ClearPicture(plot.Heading, plot.Comment);
  if (plot.Cuts.empty()) return;
  const double outer = OuterRingDbi(plot);
  DrawGrid(plot, outer);
  int y = 60;
  for (size_t i = 0; i < plot.Cuts.size() && i < 2; ++i) {
    DrawCut(plot, *plot.Cuts[i], PolarCutColours[i], outer);
    y = DrawFigures(*plot.Cuts[i], PolarCutColours[i], y);
  }
  DrawRingLabels(plot, outer);
  GraphColour(LightGrey);
  if (outer > NoGain) GraphText(PanelX, y, "0 dB = " + FormatGain(outer));
  GraphText(PanelX, y + 10, plot.Scale == RadialScale::Logarithmic ? "log scale (ARRL)" : "linear dB scale");
  GraphText(PanelX, y + 20, "rings in dB");
  DrawPictureKeys("<PgUp/PgDn> previous/next cut; <T>wo cuts together or one",
                  "<L>ogarithmic or linear dB scale; <Esc> Finish");
}
