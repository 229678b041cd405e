#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "graphics/graphics.h"
#include "tests/support/console_fixture.h"
#include "tests/support/framebuffer_probe.h"
#include "tests/support/wire_model.h"
#include "viewer/graphics_start.h"
#include "viewer/projection.h"
#include "viewer/view_random.h"
#include "viewer/view_state.h"
#include "viewer/views.h"

namespace {

constexpr int CentreX = 320, CentreY = 222, DrawingBottom = 443;

class ViewElementTest : public ConsoleTest {
 protected:
  ViewerState viewer;  // the state of the views this test runs
  void SetUp() override {
    ConsoleTest::SetUp();
    Model.NominalSegmentLength = 0.25f;
    Model.SegmentLengthGiven = true;
  }

  // A triangle in the x-y plane whose normal AxisU x AxisV is +z or -z.
  static void AddFlatTriangle(float normalZ) {
    MajorElement& e = Model.Elements[Model.ElementCount++];
    e.NodeCount = 3;
    e.Nodes[0] = {0, 0, 0};
    e.Nodes[1] = {1, 0, 0};
    e.Nodes[2] = {0, 2, 0};
    for (int k = 0; k < 3; ++k) {
      const Vector3& a = e.Nodes[k];
      const Vector3& b = e.Nodes[(k + 1) % 3];
      e.Spans[k] = {b.x - a.x, b.y - a.y, b.z - a.z};
      e.Subdivisions[k] = 4;
    }
    e.Plate.AxisU = {1, 0, 0};
    e.Plate.AxisV = {0, normalZ, 0};
  }

  static PixelBox Yellow(const Framebuffer& frame) {
    return FindColour(frame, 14, 1, 1, GraphicsWidth - 2, DrawingBottom - 1);
  }

  const Framebuffer& View(const std::string& keys) {
    Drive(keys + "{Esc}", [this] { ViewElement(viewer); });
    EXPECT_FALSE(GraphIsOpen());
    return graphics.LastFrame();
  }
};

TEST_F(ViewElementTest, AWireAlongZIsSeenFromTheSideAsAVerticalLine) {
  AddWire({0, 0, -1}, {0, 0, 1});
  for (uint64_t seed : {1u, 2u, 3u, 77u, 12345u}) {
    SeedRandom(seed);
    PixelBox wire = Yellow(View("{Enter}"));
    EXPECT_EQ(wire.Left, CentreX) << seed;
    EXPECT_EQ(wire.Right, CentreX) << seed;
    EXPECT_LT(wire.Top, CentreY - 30) << seed;
    EXPECT_GT(wire.Bottom, CentreY + 30) << seed;
  }
  EXPECT_NE(Row(1).find("Major Element number you want to view: "), std::string::npos) << Screen();
}

TEST_F(ViewElementTest, AFlatPlateIsSeenFromTheSideItsNormalPointsTo) {
  struct Case {
    float NormalZ;
    bool LongerBelow;  // node 1 at x = 1: below the centre from +z, above from -z
  };
  for (Case c : {Case{1, true}, Case{-1, false}}) {
    ResetModelStore();
    Model.NominalSegmentLength = 0.25f;
    AddFlatTriangle(c.NormalZ);
    PixelBox plate = Yellow(View("{Enter}"));
    ASSERT_FALSE(plate.Empty());
    int below = plate.Bottom - CentreY, above = CentreY - plate.Top;
    EXPECT_EQ(below > above, c.LongerBelow) << c.NormalZ;
    // +y is to the right either way; the centre is 2/3 along y.
    EXPECT_GT(plate.Right - CentreX, CentreX - plate.Left) << c.NormalZ;
  }
}

// The element view counts the subdivisions of its real spans in full and
// the chords' segments: ViewSize = 4 L sqrt(SizeCount). An axis view sizes
// the shown elements as the model view does, with the model's ElementCount.
TEST_F(ViewElementTest, TheViewIsSizedByFullSubdivisionsAndChords) {
  struct Case {
    const char* Keys;
    float ViewSize;
  };
  const Case wires[] = {
      {"{Enter}", 4 * std::sqrt(5.0f)},  // the wire's second count is no span
      {"{Enter}X", 2 * 1.5f * std::sqrt(7.0f)},  // (2 + 1) + (3 + 1)
  };
  for (const Case& c : wires) {
    ResetModelStore();
    Model.NominalSegmentLength = 1;
    for (int i = 0; i < 4; ++i) AddWire({0, 0, 0}, {0, 0, 1}, 5);
    Model.Elements[0].Subdivisions[1] = 7;
    Model.CurrentElement = 0;
    View(c.Keys);
    EXPECT_FLOAT_EQ(viewer.ViewSize, c.ViewSize) << c.Keys;
  }
  ResetModelStore();
  Model.NominalSegmentLength = 0.5f;
  AddFlatTriangle(1);  // 3 x 4 subdivisions
  Model.ChordsA[0].ChordCount = 1;
  Model.ChordsA[0].ChordSegments[1] = 4;
  View("{Enter}");
  EXPECT_FLOAT_EQ(viewer.ViewSize, 4 * 0.5f * 4);
}

TEST_F(ViewElementTest, EscInTheNumberFieldStillShowsTheElementOffered) {
  AddWire({5, 5, 5}, {5, 5, 6});
  AddWire({0, 0, -1}, {0, 0, 1});
  Model.CurrentElement = 1;
  PixelBox wire = Yellow(View("{Esc}"));
  EXPECT_EQ(Model.CurrentElement, 1);
  EXPECT_EQ(wire.Left, CentreX);  // element 1 alone, centred
  EXPECT_EQ(LastEntry(viewer.Scene), -1);     // the list is given back at the end
  // A number typed over the offered one becomes the current element.
  View("0{Esc}");
  EXPECT_EQ(Model.CurrentElement, 0);
}

TEST_F(ViewElementTest, AWireWithoutLengthGetsAnAxisViewInsteadOfFailing) {
  AddWire({1, 2, 3}, {1, 2, 3});
  PixelBox dot = Yellow(View("{Enter}"));
  EXPECT_EQ(dot.Count, 1);
  EXPECT_EQ(dot.Left, CentreX);
  EXPECT_EQ(dot.Top, CentreY);
  EXPECT_TRUE(FindColour(graphics.LastFrame(), 15, 0, 0, 639, 0).Count == 640) << "framed view";
}

TEST_F(ViewElementTest, ElementsAddedWithSAreAllShownByAnAxisView) {
  AddWire({0, -1, 0}, {0, -1, 1});
  AddWire({0, 1, 0}, {0, 1, 1});
  Model.NominalSegmentLength = 1;
  const Framebuffer& frame = View("{Enter}S1{Enter}X");
  PixelBox highlighted = FindColour(frame, 15, 1, 1, GraphicsWidth - 2, DrawingBottom - 1);
  PixelBox first = Yellow(frame);
  ASSERT_FALSE(highlighted.Empty());
  ASSERT_FALSE(first.Empty());
  // Centred on the mean of all four nodes: the two wires lie symmetrically.
  EXPECT_EQ(CentreX - first.Left, highlighted.Right - CentreX);
  EXPECT_GT(highlighted.Left, CentreX);
}

}  // namespace
