// The fit key (F, Home) and the pictures the program draws for itself: every
// element's end points inside the drawing area, and the picture filling it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "graphics/graphics.h"
#include "segmentation/segment.h"
#include "tests/support/console_fixture.h"
#include "tests/support/framebuffer_probe.h"
#include "tests/support/wire_model.h"
#include "viewer/projection.h"
#include "viewer/view_state.h"
#include "viewer/views.h"

namespace {

constexpr int DrawingRight = 639, DrawingBottom = 443;

// A 3-element Yagi for 28 MHz (reflector, driven element, director along
// y, the boom along x), a 40 m dipole, and a 2 m x 1 m plate.
void Yagi() {
  Model.NominalSegmentLength = 0.3f;
  AddWire({-1.6f, -2.65f, 0}, {-1.6f, 2.65f, 0}, 18);
  AddWire({0, -2.5f, 0}, {0, 2.5f, 0}, 17);
  AddWire({1.9f, -2.35f, 0}, {1.9f, 2.35f, 0}, 16);
}
void LongDipole() {
  Model.NominalSegmentLength = 0.3f;
  AddWire({0, 0, -20}, {0, 0, 20}, 134);
}
void Plate() {
  Model.NominalSegmentLength = 0.25f;
  MajorElement& plate = Model.Elements[Model.ElementCount++];
  plate.NodeCount = 4;
  const Vector3 corners[4] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0.5f}, {0, 1, 0.5f}};
  for (int k = 0; k < 4; ++k) plate.Nodes[k] = corners[k];
  ASSERT_TRUE(SegmentElement(plate, Model.ChordsA[0], Model.ChordsB[0], true));
}

struct Spread {
  bool Inside = true;
  int Points = 0;
  long double Widest = 0;  // the largest share of the room to an edge, across or up
};

// The screen points of the display list's entries first..last, placed as
// the drawing engine places them.
Spread SpreadOf(const ViewScene& scene, int first, int last) {
  const ViewProjection& p = scene.Projection;
  Spread s;
  for (int i = std::max(first, 0); i <= last; ++i) {
    if (scene.Display.Kind[i] > EntryLine) continue;
    const long double divisor = p.Perspective ? p.ViewDistance - scene.Display.Depth[i] : p.ViewDistance;
    const long double x = p.CentreX + p.ScaleAcross * scene.Display.Across[i] / divisor;
    const long double y = p.CentreY + p.ScaleUp * scene.Display.Up[i] / divisor;
    s.Inside = s.Inside && divisor > 0 && x >= 0 && x <= DrawingRight && y >= 0 && y <= DrawingBottom;
    s.Widest = std::max({s.Widest, std::fabs(x - p.CentreX) / p.CentreX, std::fabs(y - p.CentreY) / p.CentreY});
    ++s.Points;
  }
  return s;
}

class FitViewTest : public ConsoleTest {
 protected:
  std::unique_ptr<ViewerState> viewer = std::make_unique<ViewerState>();
};

TEST_F(FitViewTest, TheFitPutsEveryEndPointInsideTheDrawingAreaAndFillsIt) {
  const struct {
    const char* Name;
    std::function<void()> Build;
    bool OpensCut;  // the opening size of "View model." leaves some of it out
  } models[] = {{"Yagi", Yagi, true}, {"long dipole", LongDipole, true}, {"plate", Plate, false}};
  const ModelViewDirection directions[] = {{}, {0, 0, 'X'}, {0, 0, 'Y'}, {0, 0, 'Z'}, {10, -75, 0}};
  for (const auto& m : models) {
    for (const ModelViewDirection& direction : directions) {
      SCOPED_TRACE(std::string(m.Name) + " axis " + (direction.Axis ? std::string(1, direction.Axis) : "none"));
      ResetModelStore();
      m.Build();
      ASSERT_TRUE(DrawModelView(*viewer, direction));
      const Spread opening = SpreadOf(viewer->Scene, 0, LastEntry(viewer->Scene));
      const bool opensAsViewModel = direction.Axis == 0 && direction.Elevation == -30;
      if (m.OpensCut && opensAsViewModel) {
        EXPECT_FALSE(opening.Inside);
      }
      FitView(*viewer);
      const Spread fitted = SpreadOf(viewer->Scene, 0, LastEntry(viewer->Scene));
      EXPECT_GT(fitted.Points, 0);
      EXPECT_TRUE(fitted.Inside);
      EXPECT_GT(fitted.Widest, 0.9L) << "the picture fills the area";
      EXPECT_FLOAT_EQ(viewer->ViewSize, static_cast<float>(viewer->Scene.Projection.ViewDistance));
      CloseView(viewer->Scene, false);
    }
  }
}

TEST_F(FitViewTest, WithAnElementHighlightedTheFitIsThatElements) {
  Yagi();
  ASSERT_TRUE(DrawModelView(*viewer, ModelViewDirection{}));
  viewer->HighlightedElement = 2;
  FitView(*viewer);
  const Spread director = SpreadOf(viewer->Scene, viewer->ElementFirstEntry[2], viewer->ElementLastEntry[2]);
  EXPECT_TRUE(director.Inside);
  EXPECT_GT(director.Widest, 0.9L);
  EXPECT_FALSE(SpreadOf(viewer->Scene, 0, LastEntry(viewer->Scene)).Inside) << "the others reach past it";
  CloseView(viewer->Scene, false);
}

TEST_F(FitViewTest, TheBatchPictureOfAYagiShowsAllThreeWires) {
  Yagi();
  for (const ModelViewDirection& direction : {ModelViewDirection{}, ModelViewDirection{0, 0, 'Z'}}) {
    ASSERT_TRUE(DrawModelView(*viewer, direction, true));
    for (int e = 0; e < 3; ++e) {
      SCOPED_TRACE(e);
      const Spread wire = SpreadOf(viewer->Scene, viewer->ElementFirstEntry[e], viewer->ElementLastEntry[e]);
      EXPECT_TRUE(wire.Inside);
    }
    // Seen along Z (+y to the right) the three wires are three yellow
    // lines, one above another, across the middle of the picture.
    if (direction.Axis == 'Z') {
      int lines = 0;
      bool before = false;
      for (int y = 1; y < DrawingBottom; ++y) {
        const bool yellow = GraphFramebuffer().Pixels[y][320] == 14;
        lines += yellow && !before;
        before = yellow;
      }
      EXPECT_EQ(lines, 3);
    }
    CloseView(viewer->Scene, false);
  }
}

}  // namespace
