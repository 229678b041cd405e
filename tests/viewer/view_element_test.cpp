#include <gtest/gtest.h>

#include <string>

#include "platform/graphics.h"
#include "tests/support/console_fixture.h"
#include "tests/viewer/framebuffer_probe.h"
#include "viewer/graphics_start.h"
#include "viewer/projection.h"
#include "viewer/view_random.h"
#include "viewer/views.h"

namespace {

constexpr int CentreX = 320, CentreY = 222, DrawingBottom = 443;

class ViewElementTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    Model.NominalSegmentLength = 0.25f;
    Model.SegmentLengthGiven = true;
  }

  static void AddWire(Vector3 from, Vector3 to) {
    MajorElement& e = Model.Elements[Model.ElementCount++];
    e.NodeCount = 2;
    e.Nodes[0] = from;
    e.Nodes[1] = to;
    e.Spans[0] = {to.x - from.x, to.y - from.y, to.z - from.z};
    e.Wire.RadiusStart = e.Wire.RadiusEnd = 0.001f;
    e.Subdivisions[0] = 4;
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
    Drive(keys + "{Esc}", ViewElement);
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
  EXPECT_EQ(Shell.MenuChoice, 4);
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

TEST_F(ViewElementTest, EscInTheNumberFieldStillShowsTheElementOffered) {
  AddWire({5, 5, 5}, {5, 5, 6});
  AddWire({0, 0, -1}, {0, 0, 1});
  Model.CurrentElement = 1;
  PixelBox wire = Yellow(View("{Esc}"));
  EXPECT_EQ(Model.CurrentElement, 1);
  EXPECT_EQ(wire.Left, CentreX);  // element 1 alone, centred
  EXPECT_EQ(LastEntry(), -1);     // the list is given back at the end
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

TEST_F(ViewElementTest, WithoutGraphicsTheCommandReturnsToTheMenu) {
  AddWire({0, 0, -1}, {0, 0, 1});
  graphics.SetUnavailable(true);
  Drive("{Enter}", ViewElement);
  EXPECT_NE(Row(24).find(GraphicsFailureMessage), std::string::npos) << Screen();
  EXPECT_EQ(Shell.MenuChoice, 4);
  EXPECT_EQ(Model.ElementCount, 1);
}

}  // namespace
