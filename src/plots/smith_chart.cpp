/*
 * Draws impedances as reflection coefficients: each impedance becomes a gamma, and SmithPixel
 * places that gamma on the screen for the grid, the circles, the locus and the marks alike. The
 * grid starts from impedances already divided by the reference, while the locus goes through
 * ReflectionOf with ohms. DrawSmithChart sets the colour before each layer and lets later layers
 * cover earlier ones, so the order of its calls decides what stays visible.
 */
#include "plots/smith_chart.h"

#include <cmath>
#include <vector>

#include "compute/results_text.h"
#include "compute/sweep.h"
#include "console/screen.h"
#include "graphics/graphics.h"
#include "plots/picture_drawing.h"

namespace {

constexpr int FiguresTop = 26;
constexpr int CurveSteps = 160;
constexpr long double HalfPi = 1.57079632679489661923L;

// The grid's z has no negative real part, so z + 1 is never 0; z = 1 gives 0, the centre, and z =
// 0 gives -1, the left end.
std::complex<long double> GammaOfNormalised(std::complex<long double> z) { return (z - 1.0L) / (z + 1.0L); }

// A curve of normalised impedances through `point(t)`, t from -1 to 1
// (open ends), drawn as a line through the pixels of their reflections.
template <typename Point>
void Curve(Point point) {
  for (int i = 0; i <= CurveSteps; ++i) {
    // Stops at 0.999 on both sides, because at 1 the reactance lines would divide by zero and the
    // tangent would run off towards infinity.
    const long double t = -0.999L + 1.998L * i / CurveSteps;
    int x, y;
    SmithPixel(GammaOfNormalised(point(t)), x, y);
    if (i == 0) GraphMoveTo(x, y); else GraphLineTo(x, y);
  }
}

void Circle(long double radius) {
  for (int i = 0; i <= CurveSteps; ++i) {
    // 4 * HalfPi is a full turn, so the last step falls on the first point and closes the circle.
    const long double a = 4 * HalfPi * i / CurveSteps;
    int x, y;
    SmithPixel(std::polar(radius, a), x, y);
    if (i == 0) GraphMoveTo(x, y); else GraphLineTo(x, y);
  }
}

void Grid() {
  GraphColour(SmithGridColour);
  for (double r : SmithLines) {
    // Constant resistance: the reactance from -infinity to +infinity.
    Curve([r](long double t) { return std::complex<long double>(r, std::tan(HalfPi * t)); });
  }
  for (double x : SmithLines) {
    for (double sign : {1.0, -1.0}) {
      // Constant reactance: the resistance from 0 to infinity.
      Curve([x, sign](long double t) {
        // Maps t to a share u of the way from 0 to infinity: t = 0 gives u = 0.5 and a resistance
        // of 1, t = 0.999 gives 1999.
        const long double u = (t + 1) / 2;
        return std::complex<long double>(u / (1 - u), sign * x);
      });
    }
  }
  GraphColour(SmithRimColour);
  Circle(1);
  GraphMoveTo(SmithCentreX - SmithRadius, SmithCentreY);
  GraphLineTo(SmithCentreX + SmithRadius, SmithCentreY);
  // The resistances along the real axis, and the sides of the reactance.
  GraphJustify(HorizontalJustify::Centre);
  for (double r : SmithLines) {
    int x, y;
    // For r = 0.2 gamma is -0.8 / 1.2, so the label stands 120 pixels left of the centre; r = 5
    // mirrors it on the right.
    SmithPixel(GammaOfNormalised({r, 0}), x, y);
    GraphText(x, SmithCentreY + 4, Printed("%g", r));
  }
  GraphText(SmithCentreX, SmithCentreY - SmithRadius - 10, "+jX");
  GraphText(SmithCentreX, SmithCentreY + SmithRadius + 4, "-jX");
  GraphJustify(HorizontalJustify::Left);
}

}  // namespace

std::complex<long double> ReflectionOf(ComplexValue impedance, long double reference) {
  const std::complex<long double> z(impedance.Re, impedance.Im);
  return (z - reference) / (z + reference);
}

void SmithPixel(std::complex<long double> gamma, int& x, int& y) {
  // A gamma beyond the rim is not clipped. Screen rows grow downwards, so y is subtracted to bring
  // inductive reactance into the upper half.
  x = SmithCentreX + static_cast<int>(std::lround(SmithRadius * gamma.real()));
  y = SmithCentreY - static_cast<int>(std::lround(SmithRadius * gamma.imag()));
}

void DrawSmithChart(const NecResults& sweep, const std::string& deckName, long double reference) {
  ClearPicture("Smith chart of " + deckName + Printed(": %zu frequencies, normalised to ", sweep.Computations.size()) +
                   FormatOhms(reference),
               sweep.Comment.empty() ? "" : sweep.Comment[0]);
  Grid();
  GraphColour(SmithVswr2Colour);
  // VSWR 2 means |gamma| = (2 - 1) / (2 + 1) = 1/3, a radius of 60 pixels.
  Circle(1.0L / 3.0L);
  // The steps with a source, in frequency order.
  std::vector<size_t> steps;
  for (size_t i = 0; i < sweep.Computations.size(); ++i)
    if (!sweep.Computations[i].Sources.empty()) steps.push_back(i);
  const SweepFigures f = FigureSweep(sweep, reference);
  GraphColour(SmithVswr2Colour);
  GraphText(4, FiguresTop, "VSWR 2 circle green; R and X lines at 0.2, 0.5, 1, 2, 5 times the reference");
  if (f.Given) {
    GraphColour(SmithLocusColour);
    GraphText(4, FiguresTop + 10, Printed("lowest VSWR %.3f at %.4f MHz", f.LowestVswr,
                                          sweep.Computations[f.Lowest].FrequencyMHz));
  }
  if (!steps.empty()) {
    // The marks go under the locus, so that its crossings stay visible.
    std::vector<size_t> marks = {steps.front(), steps.back()};
    if (f.Given) marks.push_back(f.Lowest);
    GraphColour(SmithMarkColour);
    for (size_t m : marks) {
      int x, y;
      SmithPixel(ReflectionOf(sweep.Computations[m].Sources[0].Impedance, reference), x, y);
      GraphRectangle(x - 3, y - 3, x + 3, y + 3);
    }
    GraphColour(SmithLocusColour);
    for (size_t i = 0; i < steps.size(); ++i) {
      int x, y;
      SmithPixel(ReflectionOf(sweep.Computations[steps[i]].Sources[0].Impedance, reference), x, y);
      if (i == 0) GraphMoveTo(x, y); else GraphLineTo(x, y);
    }
    GraphColour(SmithMarkColour);
    // The labels follow the locus in a second pass, so that the curve does not run through them.
    for (size_t m : marks) {
      int x, y;
      SmithPixel(ReflectionOf(sweep.Computations[m].Sources[0].Impedance, reference), x, y);
      GraphText(x + 6, y - 4, Printed("%.4f MHz", sweep.Computations[m].FrequencyMHz));
    }
  }
  DrawPictureKeys("<T>able; <E>xport .s1p; <F1> help; <Esc> back to the sweep plot", "");
}
