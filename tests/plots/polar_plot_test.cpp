// The polar plot on the framebuffer: where the maximum lands, a dipole's
// figure of eight, the rings and their labels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "compute/nec_run.h"
#include "compute/pattern_summary.h"
#include "graphics/graphics.h"
#include "plots/polar_plot.h"
#include "tests/support/console_fixture.h"
#include "tests/support/framebuffer_probe.h"
#include "viewer/graphics_start.h"

namespace {

// Checks the polar plot by drawing it and reading back pixels and texts. Cuts come either from
// SyntheticCut, whose peak is known exactly, or from a computed dipole deck. The fixture's Draw
// opens the graphics, draws and presents; the tests then measure the frame and call GraphClose
// before the next round opens it again. Expected positions are worked out from the centre, the
// outer radius and RadiusFraction, which has a test of its own without graphics.
constexpr double Pi = 3.14159265358979323846;

// A cut whose total gain peaks at `peak` degrees of its varying angle with
// `top` dBi and falls 20 dB to the opposite side.
PatternCut SyntheticCut(bool phiVaries, double peak, double top) {
  PatternCut cut;
  cut.PhiVaries = phiVaries;
  cut.FixedAngle = phiVaries ? 90 : 0;
  // Both 0 and 360 are included, so the 73 points close the curve on itself.
  for (int a = 0; a <= 360; a += 5) {
    PatternPoint p;
    p.Theta = Hundredths(phiVaries ? 90 : a);
    p.Phi = Hundredths(phiVaries ? a : 0);
    // With a peak of 6.5 dBi at 40 degrees, the cosine is 0 a quarter turn away, at 130, and the
    // gain there is 6.5 - 10 = -3.5 dBi.
    p.Total = Hundredths(top - 10 * (1 - std::cos((a - peak) * Pi / 180)));
    cut.Points.push_back(p);
  }
  SummarisePatternCut(cut);
  return cut;
}

class PolarPlotTest : public ConsoleTest {
 protected:
  const Framebuffer& Draw(const PolarPlot& plot) {
    // EXPECT rather than ASSERT, since gtest's fatal assertions work only in functions returning
    // void.
    EXPECT_TRUE(OpenGraphics());
    DrawPolarPlot(plot);
    GraphPresent();
    return graphics.LastFrame();
  }
};

TEST(PolarScale, RadiusOfAGainBelowTheOuterRing) {
  const struct {
    RadialScale Scale;
    double Below;
    // The linear scale spans 40 dB, so 10 dB below gives 1 - 10/40 = 0.75 and anything past 40
    // stays at 0. The logarithmic one shrinks by 0.89 for every 2 dB, so 10 dB below gives 0.89 to
    // the fifth, 0.5584. A gain above the outer ring is held at 1.
    long double Fraction;
  } cases[] = {
      {RadialScale::Logarithmic, 0, 1},         {RadialScale::Logarithmic, 2, 0.89L},
      {RadialScale::Logarithmic, 10, 0.5584059449L}, {RadialScale::Logarithmic, -5, 1},
      {RadialScale::LinearDb, 10, 0.75L},       {RadialScale::LinearDb, 40, 0},
      {RadialScale::LinearDb, 55, 0},           {RadialScale::LinearDb, 0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(static_cast<double>(RadiusFraction(7.5 - c.Below, 7.5, c.Scale)),
                static_cast<double>(c.Fraction), 1e-9)
        << c.Below;
  }
  // The power law alone would give a tiny positive number here, so the exact comparison with 0
  // holds only if this gain is treated as a case of its own.
  EXPECT_EQ(RadiusFraction(-999.99, 7.5, RadialScale::Logarithmic), 0) << "no gain lies at the centre";
}

TEST_F(PolarPlotTest, TheMaximumLandsAtTheRadiusAndAngleOfItsGainAndDirection) {
  const struct {
    bool PhiVaries;
    double Peak;     // the varying angle of the maximum
    // Phi is drawn as it is, but theta counts from the vertical, so the screen angle is 90 -
    // theta: 60 shows at 30 and 300 at -210.
    double ScreenAngle;  // where it must show, counterclockwise from the right
  } cases[] = {{true, 40, 40}, {true, 200, 200}, {false, 60, 30}, {false, 300, -210}};
  for (const auto& c : cases) {
    PatternCut cut = SyntheticCut(c.PhiVaries, c.Peak, 6.5);
    PolarPlot plot;
    // The plot holds a pointer, so the cut must outlive the drawing.
    plot.Cuts = {&cut};
    const Framebuffer& frame = Draw(plot);
    int x = PolarCentreX + static_cast<int>(std::lround(PolarRadius * std::cos(c.ScreenAngle * Pi / 180)));
    // Subtracted because rows count downwards while the angle runs counterclockwise.
    int y = PolarCentreY - static_cast<int>(std::lround(PolarRadius * std::sin(c.ScreenAngle * Pi / 180)));
    PixelBox marker = FindColour(frame, PolarMarkerColour, x - 8, y - 8, x + 8, y + 8);
    EXPECT_EQ(marker.Width(), 7) << c.Peak;
    EXPECT_EQ(marker.Height(), 7) << c.Peak;
    // The middle of a 7 pixel marker lies 3 pixels from its edge.
    EXPECT_EQ(marker.Left + 3, x) << c.Peak;
    EXPECT_EQ(marker.Top + 3, y) << c.Peak;
    EXPECT_EQ(frame.Pixels[y][x], PolarCutColours[0]) << "the curve passes through the maximum";
    GraphClose();
  }
}

// The largest distance from the centre of the cut colour's pixels within
// `halfWidth` of the ray at `screenAngle` degrees.
double ReachAlong(const Framebuffer& frame, int colour, double screenAngle, double halfWidth) {
  double reach = 0, c = std::cos(screenAngle * Pi / 180), s = std::sin(screenAngle * Pi / 180);
  for (int y = PolarCentreY - PolarRadius - 2; y <= PolarCentreY + PolarRadius + 2; ++y) {
    for (int x = PolarCentreX - PolarRadius - 2; x <= PolarCentreX + PolarRadius + 2; ++x) {
      if (frame.Pixels[y][x] != colour) continue;
      double dx = x - PolarCentreX, dy = PolarCentreY - y;
      // The offset is turned into the ray's own axes: at 90 degrees, along is dy and across is
      // |dx|.
      double along = dx * c + dy * s, across = std::fabs(-dx * s + dy * c);
      // Without along > 0, pixels on the opposite side of the centre would pass the width test
      // too. If no pixel qualifies, the reach stays 0.
      if (along > 0 && across <= halfWidth) reach = std::max(reach, along);
    }
  }
  return reach;
}

TEST_F(PolarPlotTest, ADipolesPhiCutIsAFigureOfEightWithNullsAlongTheWire) {
  // A half-wave dipole along y; the cut in the plane theta = 90.
  DeckComputation done = ComputeDeckText(
      "CM dipole along y\nCE\nGW 1 21 0 -2.5 0 0 2.5 0 0.001\nGE 0\nFR 0 1 0 0 29 0\n"
      "EX 0 1 11 0 1 0\nRP 0 1 73 1000 90 0 0 5\nEN\n");
  ASSERT_EQ(done.Fault, RunFault::None) << done.Message;
  const PatternCut& cut = done.Results.Computations.at(0).Cuts.at(0);
  ASSERT_TRUE(cut.PhiVaries);
  for (RadialScale scale : {RadialScale::Logarithmic, RadialScale::LinearDb}) {
    PolarPlot plot;
    plot.Cuts = {&cut};
    plot.Scale = scale;
    const Framebuffer& frame = Draw(plot);
    const int colour = PolarCutColours[0];
    // A wire along y radiates most along x, at phi 0 and 180, and least along itself, at 90 and
    // 270.
    for (double lobe : {0.0, 180.0}) EXPECT_GE(ReachAlong(frame, colour, lobe, 2), PolarRadius - 2) << lobe;
    for (double null : {90.0, 270.0}) EXPECT_LE(ReachAlong(frame, colour, null, 2), 0.2 * PolarRadius) << null;
    // Halfway between, the gain is well down but far from a null.
    for (double side : {45.0, 135.0, 225.0, 315.0}) {
      double reach = ReachAlong(frame, colour, side, 2);
      // A half-wave dipole is about 4 dB down at 45 degrees from its wire, which is roughly 0.79
      // of the radius on the logarithmic scale and 0.9 on the linear one, so these bounds suit
      // both.
      EXPECT_GT(reach, 0.4 * PolarRadius) << side;
      EXPECT_LT(reach, 0.95 * PolarRadius) << side;
    }
    GraphClose();
  }
}

TEST_F(PolarPlotTest, TheRingsAreLabelledWithTheirDecibelsBelowTheMaximum) {
  PatternCut cut = SyntheticCut(true, 0, 2.13);
  for (RadialScale scale : {RadialScale::Logarithmic, RadialScale::LinearDb}) {
    PolarPlot plot;
    plot.Cuts = {&cut};
    plot.Scale = scale;
    Draw(plot);
    std::vector<DrawnText> texts = GraphShownTexts();
    // The leftmost such text on the ray's row (the angle 0 stands outside).
    auto labelLeft = [&](const std::string& text) {
      // Stays -1 when the text is not found, which the check for "-3" below relies on.
      int left = -1;
      for (const DrawnText& t : texts)
        if (t.Utf8 == text && t.Top == PolarCentreY + 3 && (left < 0 || t.Left < left)) left = t.Left;
      return left;
    };
    for (int level : RingLevels(scale)) {
      std::string label = level == 0 ? "0" : "-" + std::to_string(level);
      int radius = static_cast<int>(std::lround(PolarRadius * RadiusFraction(2.13 - level, 2.13, scale)));
      // Labels end 2 pixels inside their ring at 8 pixels a character, so "-10" starts 26 pixels
      // left of it.
      EXPECT_EQ(labelLeft(label), PolarCentreX + radius - 2 - 8 * static_cast<int>(label.size())) << label;
      // A box of a single pixel, straight above the centre, away from the row of labels.
      EXPECT_EQ(FindColour(graphics.LastFrame(), -1, PolarCentreX, PolarCentreY - radius,
                           PolarCentreX, PolarCentreY - radius).Count, 1) << "the ring of " << label;
    }
    // Only the logarithmic scale has a ring at 3 dB.
    EXPECT_EQ(labelLeft("-3") >= 0, scale == RadialScale::Logarithmic);
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts.front().Utf8.find("0 dB = 2.13 dBi"), std::string::npos) << texts.front().Utf8;
    GraphClose();
  }
}

}  // namespace
