// The sweep plot on the framebuffer: the VSWR curve's lowest point, its
// mark and the band's edges stand at the frequencies the table gives.
#include <gtest/gtest.h>

#include "compute/pattern_summary.h"
#include "compute/sweep.h"
#include "compute/sweep_run.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "plots/sweep_plot.h"
#include "tests/support/console_fixture.h"
#include "tests/support/framebuffer_probe.h"
#include "tests/support/png_probe.h"
#include "viewer/graphics_start.h"

namespace {

const char* const Dipole =
    "CM dipole\nCE\nGW 1 21 0 0 -2.5 0 0 2.5 0.001\nGE 0\nFR 0 1 0 0 29 0\nEX 0 1 11 0 1 0\nXQ\nEN\n";

class SweepPlotTest : public ConsoleTest {};

TEST_F(SweepPlotTest, TheVswrCurveHasItsMinimumAtTheFrequencyTheTableGives) {
  DeckComputation swept = ComputeSweep(Dipole, {26, 32.4, 33});
  ASSERT_EQ(swept.Fault, RunFault::None) << swept.Message;
  const NecResults& sweep = swept.Results;
  SweepFigures f = FigureSweep(sweep, 50);
  ASSERT_TRUE(f.BandGiven);
  ASSERT_GT(f.Lowest, 0u);
  ASSERT_LT(f.Lowest + 1, sweep.Computations.size()) << "the minimum lies inside the sweep";
  const double lowest = sweep.Computations[f.Lowest].FrequencyMHz;
  EXPECT_NE(SweepReport(sweep, 50).find("Lowest VSWR " + std::to_string(f.LowestVswr).substr(0, 5)),
            std::string::npos);

  TempDir shots;
  GraphicsConfig().SnapshotDirectory = shots.Path();
  ASSERT_TRUE(OpenGraphics());
  DrawSweepPlot(sweep, "dipole.nec", 50);
  GraphPresent();
  GraphicsConfig().SnapshotDirectory.clear();
  const Framebuffer& frame = graphics.LastFrame();
  EXPECT_TRUE(SnapshotEquals(shots.File("frame-000001.png"), frame)) << "the plot's snapshot";
  const SweepScales s = ScalesOf(sweep, 50);
  // The curve's lowest pixels (largest y) lie at the lowest step's column.
  PixelBox curve = FindColour(frame, VswrColour, SweepLeft + 1, VswrTop + 1, SweepRight - 1, VswrBottom - 1);
  ASSERT_FALSE(curve.Empty());
  PixelBox bottom = FindColour(frame, VswrColour, SweepLeft + 1, curve.Bottom, SweepRight - 1, curve.Bottom);
  EXPECT_LE(bottom.Left, FrequencyX(s, lowest));
  EXPECT_GE(bottom.Right, FrequencyX(s, lowest));
  const int stepPixels = FrequencyX(s, sweep.Computations[1].FrequencyMHz) - FrequencyX(s, sweep.Computations[0].FrequencyMHz);
  EXPECT_NEAR((bottom.Left + bottom.Right) / 2, FrequencyX(s, lowest), stepPixels);
  EXPECT_EQ(curve.Bottom, VswrY(s, f.LowestVswr));
  // The white mark is centred on it.
  PixelBox mark = FindColour(frame, LowestMarkColour, SweepLeft + 1, VswrTop + 1, SweepRight - 1, VswrBottom - 1);
  EXPECT_EQ(mark.Left + 3, FrequencyX(s, lowest));
  EXPECT_EQ(mark.Top + 3, VswrY(s, f.LowestVswr));
  // The band's edges: green from the head of the panel down to its foot.
  for (double edge : {f.BandLowMHz, f.BandHighMHz}) {
    int x = FrequencyX(s, edge);
    EXPECT_EQ(FindColour(frame, BandColour, x, VswrTop + 1, x, VswrTop + 20).Count, 20) << edge;
  }
  // R rises through the sweep; X crosses zero near the lowest VSWR.
  int zero = OhmsY(s, 0);
  PixelBox reactance = FindColour(frame, ReactanceColour, SweepLeft + 1, zero, SweepRight - 1, zero);
  EXPECT_NEAR(reactance.Left, FrequencyX(s, lowest), 20);
}

TEST_F(SweepPlotTest, ASweepThatKeptThePatternPlotsGainAndFrontToBackUnderTheVswr) {
  // A two-element beam (a driven dipole and a longer reflector) has a
  // front and a back in its horizontal cut.
  const char* const beam =
      "CM beam\nCE\nGW 1 11 0 0 -2.5 0 0 2.5 0.001\nGW 2 11 -1.5 0 -2.7 -1.5 0 2.7 0.001\nGE 0\n"
      "FR 0 1 0 0 29 0\nEX 0 1 6 0 1 0\nRP 0 1 72 1000 90 0 0 5\nEN\n";
  SweepRequest request{27, 31, 9};
  request.KeepPattern = true;
  DeckComputation swept = ComputeSweep(beam, request);
  ASSERT_EQ(swept.Fault, RunFault::None) << swept.Message;
  const NecResults& sweep = swept.Results;
  ASSERT_TRUE(SweepHasGains(sweep));
  ASSERT_TRUE(OpenGraphics());
  DrawSweepPlot(sweep, "beam.nec", 50);
  GraphPresent();
  const Framebuffer& frame = graphics.LastFrame();
  const SweepScales s = ScalesOf(sweep, 50);
  ASSERT_TRUE(s.Gains);
  EXPECT_LT(s.VswrBottom, s.GainTop);
  EXPECT_LT(s.GainBottom, s.ImpedanceTop);
  int frontToBack = 0;
  for (const Computation& c : sweep.Computations) {
    const PatternMaximum top = WholePatternMaximum(c);
    ASSERT_TRUE(top.Given);
    const int x = FrequencyX(s, c.FrequencyMHz);
    EXPECT_GT(FindColour(frame, GainColour, x - 1, DbY(s, top.Gain) - 1, x + 1, DbY(s, top.Gain) + 1).Count, 0)
        << c.FrequencyMHz;
    if (!c.Cuts[top.Cut].FrontToBackGiven) continue;
    ++frontToBack;
    const int y = DbY(s, c.Cuts[top.Cut].FrontToBack);
    EXPECT_GT(FindColour(frame, FrontToBackColour, x - 1, y - 1, x + 1, y + 1).Count, 0) << c.FrequencyMHz;
  }
  EXPECT_EQ(frontToBack, 9);
  // The curves keep to their panel: none above its scale line, none below it.
  EXPECT_TRUE(FindColour(frame, GainColour, 0, 40, SweepRight, s.GainTop - 13).Empty());
  EXPECT_TRUE(FindColour(frame, GainColour, 0, s.GainBottom + 1, SweepRight, 440).Empty());
}

}  // namespace
