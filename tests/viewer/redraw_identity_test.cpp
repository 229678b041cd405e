// The redraw, placing points in double where that is safe, sets the pixels
// the extended-precision placement of every point sets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>

#include "graphics/graphics.h"
#include "tests/support/star_model.h"
#include "tests/support/console_fixture.h"
#include "viewer/projection.h"
#include "viewer/view_state.h"
#include "viewer/views.h"

namespace {

// The redraw with every point placed in extended precision, rounded half
// away from zero; points that cannot be placed lose the cursor.
void ReferenceRedraw(ViewScene& scene) {
  const ViewProjection& p = scene.Projection;
  GraphEmptyFill();
  GraphColour(White);
  GraphOutlinedBar(0, 0, GraphMaxX(), p.ViewBottom);
  bool lost = false;
  auto pixel = [](long double value, int64_t& out) {
    if (std::isnan(value) || std::isinf(value)) return false;
    value = std::clamp(value, -0x1.0p60L, 0x1.0p60L);
    out = static_cast<int64_t>(value >= 0 ? value + 0.5L : value - 0.5L);
    return true;
  };
  for (int i = 0; i <= scene.Display.LastEntry; ++i) {
    const uint8_t kind = scene.Display.Kind[i];
    if (kind == EntryColour) {
      GraphColour(static_cast<int>(std::lround(scene.Display.Depth[i])));
      continue;
    }
    if (kind == EntryColourShownWhite) {
      GraphColour(White);
      continue;
    }
    const long double divisor = p.Perspective ? p.ViewDistance - scene.Display.Depth[i] : p.ViewDistance;
    const long double scale = 1 / divisor;
    int64_t x, y;
    if (!pixel(p.ScaleAcross * scene.Display.Across[i] * scale, x) || !pixel(p.ScaleUp * scene.Display.Up[i] * scale, y)) {
      lost = true;
      continue;
    }
    if (kind == EntryMove || lost) {
      GraphMoveTo(x + p.CentreX, y + p.CentreY);
      lost = false;
    } else {
      GraphLineTo(x + p.CentreX, y + p.CentreY);
    }
  }
}

class RedrawIdentityTest : public ConsoleTest {
 protected:
  std::unique_ptr<ViewerState> viewer = std::make_unique<ViewerState>();
  std::unique_ptr<Framebuffer> expected = std::make_unique<Framebuffer>();

  // An empty picture (reopened graphics) with the view's drawing area.
  void FreshPicture() {
    GraphClose();
    ASSERT_TRUE(GraphOpen(""));
    GraphViewport(0, 0, GraphMaxX(), viewer->Scene.Projection.ViewBottom);
  }
  void ExpectSamePixels(const char* what) {
    FreshPicture();
    ReferenceRedraw(viewer->Scene);
    *expected = GraphFramebuffer();
    FreshPicture();
    RedrawView(viewer->Scene);
    ASSERT_EQ(std::memcmp(GraphFramebuffer().Pixels, expected->Pixels, sizeof expected->Pixels), 0) << what;
  }
};

TEST_F(RedrawIdentityTest, SamePixelsForModelViews) {
  BuildStarPlateModel();
  ASSERT_TRUE(DrawModelView(*viewer, ModelViewDirection{}));
  for (int turn = 0; turn < 6; ++turn) {
    ExpectSamePixels("star plates");
    TurnAzimuth(viewer->Scene, 37);
    if (turn == 2) TogglePerspective(viewer->Scene);
    ChangeDistance(viewer->Scene, -0.3L * viewer->ViewSize);  // closer, then into the model
  }
  CloseView(viewer->Scene, false);
}

// Lists of random points: across the picture and far outside it, near
// rounding halves of a pixel, at and near the eye's depth (no divisor,
// huge divisions), not numbers at all.
TEST_F(RedrawIdentityTest, SamePixelsForRandomLists) {
  std::mt19937 random(17);
  std::uniform_real_distribution<float> unit(-1, 1);
  for (int round = 0; round < 40; ++round) {
    const long double distance = round % 4 == 0 ? 10.0L : std::ldexp(1.0L + unit(random), round % 5 - 2);
    ASSERT_TRUE(OpenView(viewer->Scene, ViewBottomMargin, 0, 0, 0, 0, distance, round > 0));
    if (round % 3 == 1) TogglePerspective(viewer->Scene);
    DisplayList& list = viewer->Scene.Display;
    const ViewProjection& p = viewer->Scene.Projection;
    list.LastEntry = -1;
    for (int i = 0; i < 3000; ++i) {
      const int k = ++list.LastEntry;
      const int shape = static_cast<int>(random() % 10);
      list.Kind[k] = static_cast<uint8_t>(shape == 0 ? EntryColour : random() % 3 == 0 ? EntryMove : EntryLine);
      float depth = static_cast<float>(distance) * unit(random);
      float across = static_cast<float>(distance) * unit(random) * 0.3f, up = across * unit(random);
      if (shape == 0) depth = static_cast<float>(random() % 16);
      if (shape == 1) across *= 1e4f, up *= 1e6f;  // far outside
      if (shape == 2) depth = static_cast<float>(distance);  // at the eye
      if (shape == 3) depth = std::nextafter(static_cast<float>(distance), 0.0f);
      if (shape == 4) across = std::nanf("");
      if (shape >= 5 && shape <= 6) {  // a pixel at a half, as near as a float comes
        const long double divisor = p.Perspective ? p.ViewDistance - depth : p.ViewDistance;
        across = static_cast<float>((static_cast<int>(random() % 600) - 300 + 0.5L) * divisor / p.ScaleAcross);
        up = static_cast<float>((static_cast<int>(random() % 400) - 200 + 0.5L) * divisor / p.ScaleUp);
      }
      if (k == 0) list.Kind[k] = EntryMove, depth = 0, across = up = 0;  // lists start where they move to
      list.Depth[k] = depth;
      list.Across[k] = across;
      list.Up[k] = up;
    }
    ExpectSamePixels("random list");
  }
  CloseView(viewer->Scene, false);
}

}  // namespace
