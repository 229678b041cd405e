#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "graphics/graphics.h"
#include "tests/support/console_fixture.h"
#include "tests/support/framebuffer_probe.h"
#include "viewer/graphics_start.h"
#include "viewer/projection.h"

namespace {

constexpr int CentreX = 320, CentreY = 222;  // of a view with the 36-row key help

class ProjectionTest : public ConsoleTest {
 protected:
  // A view from +x: y to the right, z up; 1 m of Across is 64 pixels.
  void OpenFront(Real distance = 20) { ASSERT_TRUE(OpenView(scene, 36, 0, 0, 0, 0, distance, false)); }
  const Framebuffer& Frame() const { return GraphFramebuffer(); }
  ViewScene scene;
};

TEST_F(ProjectionTest, OpeningSetsTheAspectAndAnEmptyFramedList) {
  OpenFront();
  EXPECT_NEAR(static_cast<double>(ScreenAspect), 1.10133, 0.000005);
  EXPECT_EQ(LastEntry(scene), -1);
  PixelBox frame = FindColour(Frame(), 15);
  EXPECT_EQ(frame.Left, 0);
  EXPECT_EQ(frame.Top, 0);
  EXPECT_EQ(frame.Right, 639);
  EXPECT_EQ(frame.Bottom, 443);
  EXPECT_EQ(frame.Count, 2 * 640 + 2 * 442);
  EXPECT_EQ(FindColour(Frame(), -1).Count, frame.Count);
}

TEST_F(ProjectionTest, PointsProjectAboutTheViewCentre) {
  struct Case {
    Real Y, Z;
    int X, ScreenY;
  };
  // ScaleAcross / distance = 1280 / 20 = 64 pixels per metre across, and
  // 64 / 1.10133 = 58.11 up.
  const Case cases[] = {{0, 0, 320, 222}, {1, 0, 384, 222}, {-2, 0, 192, 222}, {0, 1, 320, 164},
                        {0, -1, 320, 280}};
  OpenFront();
  for (const Case& c : cases) {
    SetColour3D(scene, 10);
    MoveTo3D(scene, 0, c.Y, c.Z);
    LineTo3D(scene, 0, c.Y, c.Z);
    PixelBox dot = FindColour(Frame(), 10);
    EXPECT_EQ(dot.Count, 1);
    EXPECT_EQ(dot.Left, c.X) << c.Y << "," << c.Z;
    EXPECT_EQ(dot.Top, c.ScreenY) << c.Y << "," << c.Z;
    SetColour3D(scene, 0);
    LineTo3D(scene, 0, c.Y, c.Z);
  }
}

TEST_F(ProjectionTest, AFullListDropsFurtherEntriesSilently) {
  OpenFront();
  SetColour3D(scene, 14);
  MoveTo3D(scene, 0, 0, 0);
  for (int i = 2; i < DisplayListEntries; ++i) LineTo3D(scene, 0, 0, 0);
  EXPECT_EQ(LastEntry(scene), DisplayListEntries - 1);
  SetColour3D(scene, 12);
  LineTo3D(scene, 0, 3, 3);
  MoveTo3D(scene, 0, 1, 1);
  EXPECT_EQ(LastEntry(scene), DisplayListEntries - 1);
  EXPECT_TRUE(FindColour(Frame(), 12).Empty());
  PixelBox yellow = FindColour(Frame(), 14);
  EXPECT_EQ(yellow.Count, 1);
  RedrawView(scene);
  EXPECT_EQ(FindColour(Frame(), 14).Count, 1);
  EXPECT_TRUE(FindColour(Frame(), 12).Empty());
}

TEST_F(ProjectionTest, ToggleColoursTwiceRestoresEveryEntry) {
  OpenFront();
  const uint16_t colours[] = {9, 12, 14, 9};
  for (int k = 0; k < 4; ++k) {
    SetColour3D(scene, colours[k]);
    MoveTo3D(scene, 0, -3 + k, -1);
    LineTo3D(scene, 0, -3 + k, 1);
  }
  auto kinds = std::make_unique<uint8_t[]>(LastEntry(scene) + 1);
  std::memcpy(kinds.get(), scene.Display.Kind, LastEntry(scene) + 1);
  auto before = std::make_unique<Framebuffer>(Frame());

  ToggleColours(scene, 0, LastEntry(scene));
  for (int c : {9, 12, 14}) EXPECT_TRUE(FindColour(Frame(), c).Empty()) << c;
  for (int i = 0; i <= LastEntry(scene); i += 3) EXPECT_EQ(scene.Display.Kind[i], EntryColourShownWhite);
  ToggleColours(scene, 0, LastEntry(scene));
  EXPECT_EQ(std::memcmp(kinds.get(), scene.Display.Kind, LastEntry(scene) + 1), 0);
  EXPECT_EQ(std::memcmp(before.get(), &Frame(), sizeof(Framebuffer)), 0);

  ToggleColours(scene, 3, 5);  // one line turns white, the rest keep their colour
  EXPECT_EQ(FindColour(Frame(), 12).Count, 0);
  EXPECT_GT(FindColour(Frame(), 14).Count, 0);
  ToggleColours(scene, 5, 3);  // an empty range changes nothing
  EXPECT_EQ(scene.Display.Kind[3], EntryColourShownWhite);
}

TEST_F(ProjectionTest, TheEyeInsideTheModelNeverCrashesOrDrawsStrayLines) {
  OpenFront(2);
  SetColour3D(scene, 12);
  // A line through the eye: the point at the eye has divisor zero.
  MoveTo3D(scene, 1, 0.5L, 0);
  LineTo3D(scene, 2, 0, 0);
  LineTo3D(scene, 1, -0.5L, 0);
  EXPECT_TRUE(FindColour(Frame(), 12).Empty());
  // Almost at the eye: coordinates far beyond 16 bits, cut where they leave.
  SetColour3D(scene, 14);
  MoveTo3D(scene, 0, 0, 0);
  LineTo3D(scene, 2 - 0x1p-20L, 1e-3L, 0);  // 2^-20 from the eye: 1.3 million pixels
  PixelBox ray = FindColour(Frame(), 14);
  EXPECT_EQ(ray.Top, CentreY);
  EXPECT_EQ(ray.Bottom, CentreY);
  EXPECT_EQ(ray.Left, CentreX);
  EXPECT_EQ(ray.Right, 639);  // up to the edge
  // The view keeps working after such points.
  SetColour3D(scene, 10);
  MoveTo3D(scene, 0, 0, 0);
  LineTo3D(scene, 0, 0, -0.1L);
  EXPECT_EQ(FindColour(Frame(), 10).Left, CentreX);
  RedrawView(scene);
  EXPECT_TRUE(FindColour(Frame(), 12).Empty());
  EXPECT_EQ(FindColour(Frame(), 14).Right, 639);
}

TEST_F(ProjectionTest, TurnsShiftsAndDistanceChangeThePicture) {
  OpenFront();
  SetColour3D(scene, 14);
  MoveTo3D(scene, 0, 1, 0);
  LineTo3D(scene, 0, 2, 0);  // 64..128 pixels right of the centre
  TurnAzimuth(scene, 5);
  TurnAzimuth(scene, -5);
  PixelBox back = FindColour(Frame(), 14);
  EXPECT_EQ(back.Left, CentreX + 64);
  EXPECT_EQ(back.Right, CentreX + 128);
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      EXPECT_NEAR(static_cast<double>(scene.Projection.ViewMatrix[row][column]), row == column ? 1 : 0, 1e-15);

  ShiftAcross(scene, 1);
  EXPECT_EQ(FindColour(Frame(), 14).Left, CentreX + 128);
  ShiftAcross(scene, -1);
  ShiftUp(scene, 1);
  EXPECT_EQ(FindColour(Frame(), 14).Top, CentreY - 58);
  ShiftUp(scene, -1);

  TogglePerspective(scene);  // points at Depth 0 look the same either way
  EXPECT_EQ(FindColour(Frame(), 14).Left, CentreX + 64);
  ChangeDistance(scene, 20);  // twice as far: half the size
  PixelBox half = FindColour(Frame(), 14);
  EXPECT_EQ(half.Left, CentreX + 32);
  EXPECT_EQ(half.Right, CentreX + 64);

  // With perspective on, a point nearer the eye is drawn larger.
  TogglePerspective(scene);
  SetColour3D(scene, 10);
  MoveTo3D(scene, 20, 1, 0);
  LineTo3D(scene, 20, 1, 0);
  EXPECT_EQ(FindColour(Frame(), 10).Left, CentreX + 64);
}

TEST_F(ProjectionTest, ClosingGivesBackTheTextScreenAsItWas) {
  ConGotoXY(5, 7);
  ConTextColour(14);
  ConTextBackground(1);
  ConWrite("model text");
  std::string before = Screen();
  OpenFront();
  ConTextColour(3);  // a stray change while the view is up
  MoveTo3D(scene, 0, 0, 0);
  CloseView(scene, false);
  EXPECT_FALSE(GraphIsOpen());
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(ConColours().Foreground, 14);
  EXPECT_EQ(ConColours().Background, 1);
  EXPECT_EQ(ConWhereX(), 15);
  EXPECT_EQ(ConWhereY(), 7);
  EXPECT_EQ(con.Resumes(), 1);
}

TEST_F(ProjectionTest, AViewThatCannotOpenGraphicsSaysSoOnTheTextScreen) {
  graphics.SetUnavailable(true);
  ConTextColour(11);
  EXPECT_FALSE(OpenView(scene, 36, 30, -30, 0, 0, 1, false));
  EXPECT_NE(Row(24).find(GraphicsFailureMessage), std::string::npos) << Screen();
  EXPECT_EQ(Cell(1, 24).Foreground, 12);
  EXPECT_EQ(ConColours().Foreground, 11);
  EXPECT_EQ(con.Beeps(), 1);
}

}  // namespace
