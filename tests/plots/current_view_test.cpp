// Currents on the wire frame: the colour scale, and a centre-fed dipole
// whose reddest segment is its feed segment, marked.
#include <gtest/gtest.h>

#include <memory>

#include "compute/nec_run.h"
#include "graphics/graphics.h"
#include "plots/current_view.h"
#include "tests/support/console_fixture.h"
#include "tests/support/framebuffer_probe.h"
#include "viewer/projection.h"

namespace {

constexpr int CentreX = 320, CentreY = 222, DrawingBottom = 443;

TEST(CurrentScale, AMagnitudeTakesTheColourOfItsShareOfTheLargest) {
  const struct {
    double Magnitude, Largest;
    int Colour;
  } cases[] = {
      {0, 1, 1},      {0.1, 1, 1},   {0.125, 1, 9}, {0.5, 1, 2},  {0.87, 1, 14},
      {0.875, 1, 12}, {1, 1, 12},    {2e-3, 2e-3, 12}, {1, 0, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(CurrentColour(c.Magnitude, c.Largest), c.Colour) << c.Magnitude;
}

class CurrentViewTest : public ConsoleTest {};

TEST_F(CurrentViewTest, TheReddestSegmentOfACentreFedDipoleIsItsFeedSegment) {
  // 21 segments along z, fed in segment 11 at the middle.
  DeckComputation done = ComputeDeckText(
      "CM centre-fed dipole\nCE\nGW 1 21 0 0 -2.5 0 0 2.5 0.001\nGE 0\nFR 0 1 0 0 29 0\n"
      "EX 0 1 11 0 1 0\nXQ\nEN\n");
  ASSERT_EQ(done.Fault, RunFault::None) << done.Message;
  const Computation& c = done.Results.Computations.at(0);
  ASSERT_EQ(c.Currents.size(), 21u);
  const SegmentCurrent* strongest = &c.Currents[0];
  for (const SegmentCurrent& s : c.Currents)
    if (s.Magnitude > strongest->Magnitude) strongest = &s;
  EXPECT_EQ(strongest->Segment, c.Sources.at(0).Segment);

  auto scene = std::make_unique<ViewScene>();
  PictureOutcome failed;
  ASSERT_TRUE(DrawCurrentView(*scene, done.Results, 0, 0, 0, failed));  // seen along x
  GraphPresent();
  const Framebuffer& frame = graphics.LastFrame();
  auto inWire = [&](int colour) {
    return FindColour(frame, colour, 1, 1, CurrentLegendLeft - 4, DrawingBottom - 1);
  };
  PixelBox reddest = inWire(CurrentScaleColours.back());
  ASSERT_FALSE(reddest.Empty());
  EXPECT_EQ(reddest.Left, CentreX);
  EXPECT_EQ(reddest.Right, CentreX);
  EXPECT_LE(reddest.Top, CentreY);
  EXPECT_GE(reddest.Bottom, CentreY);
  PixelBox wire = inWire(-1);
  EXPECT_NEAR((reddest.Top + reddest.Bottom) / 2.0, CentreY, 1) << "the middle segments";
  EXPECT_LT(reddest.Height(), wire.Height() / 2);
  // The weakest colour at both ends, above and below.
  PixelBox weakest = inWire(CurrentScaleColours.front());
  EXPECT_LT(weakest.Top, reddest.Top - 50);
  EXPECT_GT(weakest.Bottom, reddest.Bottom + 50);
  // The feed's white cross is centred on the middle of the wire.
  PixelBox feed = FindColour(frame, FeedMarkColour, CentreX - 30, CentreY - 30, CentreX + 30, CentreY + 30);
  ASSERT_FALSE(feed.Empty());
  EXPECT_EQ((feed.Left + feed.Right) / 2, CentreX);
  EXPECT_EQ((feed.Top + feed.Bottom) / 2, CentreY);
  // The legend: a bar of every colour of the scale, in one row.
  for (int colour : CurrentScaleColours) {
    EXPECT_EQ(FindColour(frame, colour, CurrentLegendLeft, CurrentLegendTop, GraphicsWidth - 2, CurrentLegendTop + 7).Count,
              (CurrentLegendBarWidth - 1) * 8) << colour;
  }
  CloseView(*scene, false);
}

}  // namespace
