/*
 * Draws one or two pattern cuts on a polar diagram, with gain as the radius and theta or phi as
 * the direction. DrawPolarPlot takes the largest gain of the cuts as the outer ring and passes it
 * to every step; rings, curves and markers all get their radius from RadiusFraction, which keeps
 * them in line with each other. The picture is built in layers, grid, curves, then ring labels,
 * and later ones cover earlier ones.
 */
#include "plots/polar_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "compute/results_text.h"
#include "console/screen.h"
#include "graphics/graphics.h"
#include "plots/picture_drawing.h"

namespace {

constexpr long double Radian = 3.14159265358979323846L / 180.0L;
// Gains at or below this count as no radiation; it is also where the search for the largest gain
// starts.
constexpr double NoGain = -999.0;
constexpr long double LinearRangeDb = 40.0L;
constexpr int SpokeStep = 30;
constexpr int FiguresTop = 22;  // the cuts' lines, one under the other

int Rounded(long double value) { return static_cast<int>(std::lround(value)); }

// The angle that varies along the cut for a screen direction.
long double CutAngleAt(const PatternCut& cut, long double screenAngle) {
  // The reverse of ScreenAngle, so the two must change together. In a theta cut the screen angle
  // 180 gives 90 - 180 = -90; fmod keeps the sign, so 360 is added and the label reads 270.
  long double angle = cut.PhiVaries ? screenAngle : 90.0L - screenAngle;
  angle = std::fmod(angle, 360.0L);
  return angle < 0 ? angle + 360.0L : angle;
}

void DrawCircle(int radius) {
  const int steps = 180;
  GraphMoveTo(PolarCentreX + radius, PolarCentreY);
  // Chords of 2 degrees; the last step ends where the first began and closes the circle. Screen
  // rows grow downwards, hence the minus for y.
  for (int i = 1; i <= steps; ++i) {
    long double a = 360.0L * i / steps * Radian;
    GraphLineTo(PolarCentreX + Rounded(radius * std::cos(a)), PolarCentreY - Rounded(radius * std::sin(a)));
  }
}

int RingRadius(const PolarPlot& plot, double outer, int level) {
  return Rounded(PolarRadius * RadiusFraction(outer - level, outer, plot.Scale));
}

// The rings' labels inside their rings along the ray to the right, drawn
// after the curves so that none is drawn over (the terminal then writes
// them as text, all on one row).
void DrawRingLabels(const PolarPlot& plot, double outer) {
  GraphColour(LightGrey);
  for (int level : RingLevels(plot.Scale)) {
    std::string label = level == 0 ? "0" : Printed("-%d", level);
    // Placed by its right end: 8 pixels a character, ending 2 pixels inside the ring.
    GraphText(PolarCentreX + RingRadius(plot, outer, level) - 2 - 8 * static_cast<int>(label.size()),
              PolarCentreY + 3, label);
  }
}

void DrawGrid(const PolarPlot& plot, double outer) {
  GraphTextFont(TextFont::Bitmap8x8);
  GraphJustify(HorizontalJustify::Left);
  for (int level : RingLevels(plot.Scale)) {
    GraphColour(level == 0 ? LightGrey : PolarGridColour);
    DrawCircle(RingRadius(plot, outer, level));
  }
  for (int a = 0; a < 360; a += SpokeStep) {
    long double r = a * Radian;
    GraphColour(PolarGridColour);
    GraphMoveTo(PolarCentreX, PolarCentreY);
    GraphLineTo(PolarCentreX + Rounded(PolarRadius * std::cos(r)), PolarCentreY - Rounded(PolarRadius * std::sin(r)));
  }
  // The angles of the four main directions, outside the circle.
  const PatternCut& first = *plot.Cuts.front();
  // The labels follow the first cut. A phi cut reads 0 at the right and 90 at the top, a theta cut
  // 90 at the right and 0 at the top.
  auto angle = [&](int a) { return Printed("%d", Rounded(CutAngleAt(first, a))); };
  GraphColour(LightGrey);
  GraphJustify(HorizontalJustify::Centre);
  GraphText(PolarCentreX, PolarCentreY - PolarRadius - 12, angle(90));
  GraphText(PolarCentreX, PolarCentreY + PolarRadius + 4, angle(270));
  // Left justification stays in force from here; the cuts' lines and the ring labels rely on it.
  GraphJustify(HorizontalJustify::Left);
  GraphText(PolarCentreX + PolarRadius + 10, PolarCentreY + 3, angle(0));
  std::string left = angle(180);
  GraphText(PolarCentreX - PolarRadius - 10 - 8 * static_cast<int>(left.size()), PolarCentreY + 3, left);
}

void DrawCut(const PolarPlot& plot, const PatternCut& cut, int colour, double outer) {
  GraphColour(colour);
  bool first = true;
  for (const PatternPoint& p : cut.Points) {
    int x, y;
    PolarPixel(p.Total, ScreenAngle(cut, p), outer, plot.Scale, x, y);
    // The first point only places the pen. Points are joined in their stored order, and the last
    // is not joined back to the first.
    if (first) GraphMoveTo(x, y); else GraphLineTo(x, y);
    first = false;
  }
  if (cut.Points.empty() || cut.MaxGain <= NoGain) return;
  // The maximum: a white box on the curve.
  int x, y;
  PolarPixel(cut.MaxGain, ScreenAngle(cut, cut.MaxTheta, cut.MaxPhi), outer, plot.Scale, x, y);
  GraphColour(PolarMarkerColour);
  GraphRectangle(x - 3, y - 3, x + 3, y + 3);
}

// The cut's figures on one line in its colour.
std::string FiguresLine(const PatternCut& cut) {
  std::string line = CutName(cut) + ": ";
  if (cut.MaxGain <= NoGain) return line + "no radiation";
  // Only the angle that varies is printed, since the other is the same along the cut.
  line += "max " + FormatGain(cut.MaxGain) +
          Printed(cut.PhiVaries ? " at phi %.1f" : " at theta %.1f", cut.PhiVaries ? cut.MaxPhi : cut.MaxTheta);
  line += cut.FrontToBackGiven ? Printed("; F/B %.2f dB", cut.FrontToBack) : std::string("; F/B -");
  line += cut.BeamwidthGiven ? Printed("; -3 dB %.1f deg", cut.Beamwidth) : std::string("; -3 dB -");
  return line;
}

}  // namespace

// The share of the full radius for a gain: 1 at the outer ring, 0 at the centre.
long double RadiusFraction(double gainDbi, double outerDbi, RadialScale scale) {
  if (gainDbi <= NoGain) return 0;
  // A gain above the outer ring's is held on that ring.
  long double below = std::max(0.0L, static_cast<long double>(outerDbi) - gainDbi);
  // Each 2 dB shrinks the radius by the factor 0.89: 10 dB down gives 0.89 to the power 5, about
  // 0.56. The linear scale below gives 1 - 10/40 = 0.75 for the same gain and reaches the centre
  // at 40 dB.
  if (scale == RadialScale::Logarithmic) return std::pow(0.89L, below / 2.0L);
  return std::max(0.0L, 1.0L - below / LinearRangeDb);
}

std::vector<int> RingLevels(RadialScale scale) {
  if (scale == RadialScale::Logarithmic) return {0, 3, 10, 20, 30};
  return {0, 10, 20, 30};
}

long double ScreenAngle(const PatternCut& cut, const PatternPoint& point) {
  return ScreenAngle(cut, point.Theta, point.Phi);
}

long double ScreenAngle(const PatternCut& cut, double theta, double phi) {
  // Screen angles run anticlockwise from the right. Phi is used as it is; theta is measured from
  // the top, so theta 0 points up, 90 to the right and 180 down.
  return cut.PhiVaries ? phi : 90.0L - theta;
}

void PolarPixel(double gainDbi, long double screenAngle, double outerDbi, RadialScale scale,
                int& x, int& y) {
  long double r = PolarRadius * RadiusFraction(gainDbi, outerDbi, scale);
  x = PolarCentreX + Rounded(r * std::cos(screenAngle * Radian));
  y = PolarCentreY - Rounded(r * std::sin(screenAngle * Radian));
}

// Both cuts share one outer ring, so the weaker one stays visibly inside it. NoGain comes back
// when no cut radiates.
double OuterRingDbi(const PolarPlot& plot) {
  double outer = NoGain;
  for (const PatternCut* cut : plot.Cuts) outer = std::max(outer, cut->MaxGain);
  return outer;
}

void DrawPolarPlot(const PolarPlot& plot) {
  const double outer = plot.Cuts.empty() ? NoGain : OuterRingDbi(plot);
  std::string heading = plot.Heading;
  if (outer > NoGain) {
    heading += "; 0 dB = " + FormatGain(outer) +
               (plot.Scale == RadialScale::Logarithmic ? "; ARRL log scale" : "; linear dB scale");
  }
  ClearPicture(heading, plot.Comment);
  // Without cuts only the heading and the comment are shown; DrawGrid needs a first cut for its
  // angles.
  if (plot.Cuts.empty()) return;
  DrawGrid(plot, outer);
  for (size_t i = 0; i < plot.Cuts.size() && i < 2; ++i) {
    DrawCut(plot, *plot.Cuts[i], PolarCutColours[i], outer);
    GraphColour(PolarCutColours[i]);
    // The lines stand at rows 22 and 32, directly under the comment, whose 8 rows start at 14.
    GraphText(4, FiguresTop + 10 * static_cast<int>(i), FiguresLine(*plot.Cuts[i]).substr(0, 79));
  }
  DrawRingLabels(plot, outer);
  DrawPictureKeys("<PgUp/PgDn> previous/next cut; <T>wo cuts together or one",
                  "<L>og or linear dB scale; rings in dB below 0 dB; <F1> help; <Esc> Finish");
}
