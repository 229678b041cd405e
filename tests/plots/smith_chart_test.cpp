// The Smith chart on the framebuffer: the locus crosses the real axis where
// the reactance changes sign, and the VSWR 2 circle runs through the points
// of the sweep whose VSWR is 2.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "compute/reflection.h"
#include "compute/sweep_run.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "plots/smith_chart.h"
#include "tests/support/console_fixture.h"
#include "tests/support/framebuffer_probe.h"
#include "tests/support/png_probe.h"
#include "viewer/graphics_start.h"

namespace {

const char* const Dipole =
    "CM dipole\nCE\nGW 1 21 0 0 -2.5 0 0 2.5 0.001\nGE 0\nFR 0 1 0 0 29 0\nEX 0 1 11 0 1 0\nXQ\nEN\n";

using Gamma = std::complex<long double>;

class SmithChartTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    swept = ComputeSweep(Dipole, {26, 32.4, 33});
    ASSERT_EQ(swept.Fault, RunFault::None) << swept.Message;
    TempDir shots;
    GraphicsConfig().SnapshotDirectory = shots.Path();
    ASSERT_TRUE(OpenGraphics());
    DrawSmithChart(swept.Results, "dipole.nec", 50);
    GraphPresent();
    GraphicsConfig().SnapshotDirectory.clear();
    EXPECT_TRUE(SnapshotEquals(shots.File("frame-000001.png"), graphics.LastFrame())) << "the PNG";
  }
  Gamma StepGamma(size_t i) const {
    return ReflectionOf(swept.Results.Computations[i].Sources[0].Impedance, 50);
  }
  DeckComputation swept;
};

TEST_F(SmithChartTest, TheLocusCrossesTheRealAxisWhereTheReactanceChangesSign) {
  const auto& steps = swept.Results.Computations;
  size_t crossings = 0;
  int expected = 0;
  for (size_t i = 0; i + 1 < steps.size(); ++i) {
    if ((steps[i].Sources[0].Impedance.Im < 0) == (steps[i + 1].Sources[0].Impedance.Im < 0)) continue;
    ++crossings;
    // The locus runs straight from step to step: where that line meets the
    // real axis.
    const Gamma a = StepGamma(i), b = StepGamma(i + 1);
    const long double t = -a.imag() / (b.imag() - a.imag());
    int y;
    SmithPixel(a + t * (b - a), expected, y);
  }
  ASSERT_EQ(crossings, 1u) << "the sweep passes resonance once";
  const PixelBox onAxis = FindColour(graphics.LastFrame(), SmithLocusColour, SmithCentreX - SmithRadius,
                                     SmithCentreY, SmithCentreX + SmithRadius, SmithCentreY);
  ASSERT_FALSE(onAxis.Empty());
  EXPECT_GE(onAxis.Left, expected - 2);
  EXPECT_LE(onAxis.Right, expected + 2);
  // Resonance lies right of the centre: R is above 50 ohms there.
  EXPECT_GT(expected, SmithCentreX);
}

TEST_F(SmithChartTest, TheVswrTwoCirclePassesThroughThePointsWhoseVswrIsTwo) {
  const Framebuffer& frame = graphics.LastFrame();
  const long double radius = SmithRadius / 3.0L;
  // Every green pixel around the centre lies on the circle of |gamma| 1/3.
  const int reach = static_cast<int>(radius) + 4;
  int green = 0;
  for (int y = SmithCentreY - reach; y <= SmithCentreY + reach; ++y) {
    for (int x = SmithCentreX - reach; x <= SmithCentreX + reach; ++x) {
      if (frame.Pixels[y][x] != SmithVswr2Colour) continue;
      ++green;
      EXPECT_NEAR(std::hypot(x - SmithCentreX, y - SmithCentreY), radius, 1.5) << x << "," << y;
    }
  }
  EXPECT_GT(green, 300);
  // Where the sweep's VSWR passes 2 (between two steps, along the locus),
  // the circle is drawn.
  const auto& steps = swept.Results.Computations;
  int edges = 0;
  for (size_t i = 0; i + 1 < steps.size(); ++i) {
    const Gamma a = StepGamma(i), b = StepGamma(i + 1);
    if ((std::abs(a) <= 1.0L / 3) == (std::abs(b) <= 1.0L / 3)) continue;
    ++edges;
    long double low = 0, high = 1;  // |gamma| = 1/3 on the segment, by halves
    for (int k = 0; k < 60; ++k) {
      const long double mid = (low + high) / 2;
      ((std::abs(a + mid * (b - a)) <= 1.0L / 3) == (std::abs(a) <= 1.0L / 3) ? low : high) = mid;
    }
    const Gamma edge = a + low * (b - a);
    ComplexValue z{static_cast<double>(50 * ((1.0L + edge) / (1.0L - edge)).real()),
                   static_cast<double>(50 * ((1.0L + edge) / (1.0L - edge)).imag())};
    EXPECT_NEAR(static_cast<double>(MatchAgainst(z, 50).Vswr), 2.0, 1e-6);
    int x, y;
    SmithPixel(edge, x, y);
    EXPECT_GT(FindColour(frame, SmithVswr2Colour, x - 2, y - 2, x + 2, y + 2).Count, 0) << x << "," << y;
  }
  EXPECT_EQ(edges, 2) << "the band has two edges inside the sweep";
}

}  // namespace
