// Opening a view stops drawing where the display list is full and crosses
// prepared chord lines: the list, the element ranges and the pixels are
// those of drawing every element through SegmentsCross, as the view did.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "graphics/graphics.h"
#include "segmentation/geometry.h"
#include "tests/support/plate_fixtures.h"
#include "tests/support/star_model.h"
#include "tests/support/console_fixture.h"
#include "viewer/projection.h"
#include "viewer/view_state.h"
#include "viewer/views.h"

namespace {

// Coordinates are widened to Real before the view centre is subtracted, so the scene receives
// positions relative to that centre. The flag picks between drawing a line to the point and moving
// there without one.
void ReferenceMoveTo(ViewerState& viewer, const Vector3& p, bool line) {
  const Real x = static_cast<Real>(p.x) - viewer.ViewCentre.x;
  const Real y = static_cast<Real>(p.y) - viewer.ViewCentre.y;
  const Real z = static_cast<Real>(p.z) - viewer.ViewCentre.z;
  line ? LineTo3D(viewer.Scene, x, y, z) : MoveTo3D(viewer.Scene, x, y, z);
}

// Every element drawn in full, each crossing found by SegmentsCross.
void ReferenceDrawElement(ViewerState& viewer, int e) {
  const MajorElement& element = Model.Elements[e];
  const ChordTable& a = Model.ChordsA[e];
  const ChordTable& b = Model.ChordsB[e];
  viewer.Shown[e] = true;
  // LastEntry is the index of the newest entry, so the element's range starts one past it. An
  // element that adds nothing, as when the list is full, ends up with a first entry one above its
  // last.
  viewer.ElementFirstEntry[e] = static_cast<int16_t>(LastEntry(viewer.Scene) + 1);
  if (element.NodeCount > 2) {
    BoundaryPoints boundary;
    BuildBoundaryPoints(element, boundary);
    // One counter for each A chord, kept across all the B chords. The chord tables are used from
    // index 1, hence the extra slot.
    int crossed[MaxChords + 1] = {};
    SetColour3D(viewer.Scene, LightBlue);
    for (int i = 1; i <= b.ChordCount; ++i) {
      // Each B chord is traced from its end to its start, bending through a point on every A chord
      // it crosses.
      ReferenceMoveTo(viewer, boundary.Position(b.ChordEnd[i]), false);
      for (int j = 1; j <= a.ChordCount; ++j) {
        const Vector3& from = boundary.Position(a.ChordStart[j]);
        const Vector3& to = boundary.Position(a.ChordEnd[j]);
        if (!SegmentsCross(from, to, boundary.Position(b.ChordStart[i]), boundary.Position(b.ChordEnd[i]))) continue;
        Vector3 direction, point;
        Subtract(to, from, direction);
        // The line goes to an evenly spaced division of the A chord, not to the geometric
        // crossing. With ChordSegments of 4, the first B chord to cross lands at 1/4 and the
        // second at 2/4, so the order of the B chords matters. The cast keeps the division from
        // truncating to 0.
        PointAlong(from, direction, static_cast<double>(++crossed[j]) / a.ChordSegments[j], point);
        ReferenceMoveTo(viewer, point, true);
      }
      ReferenceMoveTo(viewer, boundary.Position(b.ChordStart[i]), true);
    }
    SetColour3D(viewer.Scene, LightRed);
    for (int j = 1; j <= a.ChordCount; ++j) {
      ReferenceMoveTo(viewer, boundary.Position(a.ChordStart[j]), false);
      ReferenceMoveTo(viewer, boundary.Position(a.ChordEnd[j]), true);
    }
  }
  SetColour3D(viewer.Scene, Yellow);
  ReferenceMoveTo(viewer, element.Nodes[0], false);
  for (int k = 1; k < element.NodeCount; ++k) ReferenceMoveTo(viewer, element.Nodes[k], true);
  // Only plates are closed back to their first node; a two-node element stays a single line.
  if (element.NodeCount > 2) ReferenceMoveTo(viewer, element.Nodes[0], true);
  viewer.ElementLastEntry[e] = LastEntry(viewer.Scene);
}

class ViewOpeningTest : public ConsoleTest {
 protected:
  std::unique_ptr<ViewerState> opened = std::make_unique<ViewerState>();
  std::unique_ptr<ViewerState> reference = std::make_unique<ViewerState>();
  std::unique_ptr<Framebuffer> referencePixels = std::make_unique<Framebuffer>();

  // Opens the view both ways (the model view, or an axis view) and
  // compares them; returns the number of entries.
  int ExpectSameView(char axis, const char* model) {
    // These defaults must match the angles passed to DrawModelView below; for an axis view
    // AxisViewAngles replaces them.
    long double azimuth = 30, elevation = -30;
    if (axis != 0) AxisViewAngles(axis, azimuth, elevation);
    *reference = ViewerState();
    SizeView(*reference, true);
    EXPECT_TRUE(OpenView(reference->Scene, ViewBottomMargin, azimuth, elevation, 0, 0, reference->ViewSize, false));
    DrawKeyHelp(*reference);
    for (int e = 0; e < Model.ElementCount; ++e) ReferenceDrawElement(*reference, e);
    *referencePixels = GraphFramebuffer();
    // The pixels and the last index are saved before the view closes, because the second view
    // draws into the same framebuffer and closing resets the index.
    const int16_t referenceLast = LastEntry(reference->Scene);
    CloseView(reference->Scene, false);  // which empties the list, not its entries
    reference->Scene.Display.LastEntry = referenceLast;

    *opened = ViewerState();
    EXPECT_TRUE(DrawModelView(*opened, ModelViewDirection{30, -30, axis}));
    const DisplayList& x = opened->Scene.Display;
    const DisplayList& y = reference->Scene.Display;
    const int entries = y.LastEntry + 1;
    EXPECT_EQ(x.LastEntry, y.LastEntry) << model;
    EXPECT_EQ(std::memcmp(x.Kind, y.Kind, entries), 0) << model;
    // Bytes are compared, not values, so even a 0.0 against a -0.0 would fail.
    for (const auto& [p, q] : {std::pair{x.Depth, y.Depth}, std::pair{x.Across, y.Across}, std::pair{x.Up, y.Up}}) {
      EXPECT_EQ(std::memcmp(p, q, entries * sizeof(float)), 0) << model;
    }
    const size_t ranges = static_cast<size_t>(Model.ElementCount) * sizeof(int16_t);
    EXPECT_EQ(std::memcmp(opened->ElementFirstEntry, reference->ElementFirstEntry, ranges), 0) << model;
    EXPECT_EQ(std::memcmp(opened->ElementLastEntry, reference->ElementLastEntry, ranges), 0) << model;
    // The opened view is still open here, so the framebuffer holds its finished picture.
    EXPECT_EQ(std::memcmp(GraphFramebuffer().Pixels, referencePixels->Pixels, sizeof referencePixels->Pixels), 0)
        << model;
    CloseView(opened->Scene, false);
    return entries;
  }
};

TEST_F(ViewOpeningTest, SameViewsOfATableOfModels) {
  BuildStarPlateModel();
  // The count must equal the list's capacity, which shows that these views do fill the list.
  for (char axis : {'\0', 'x', 'Y', 'z'}) EXPECT_EQ(ExpectSameView(axis, "160 star plates"), DisplayListEntries);
  BuildStarPlateModel(6);
  // Six plates leave room, covering the case where nothing is cut short.
  EXPECT_LT(ExpectSameView(0, "6 star plates"), DisplayListEntries);
  ResetModelStore();
  ASSERT_TRUE(PrepareModel({Rectangle(2, 1), MakeElement({{0, 0, 0}, {0, 0, 3}}),
                            MakeElement({{3, 0, 0}, {5, 0, 0.5f}, {4, 2, 0}})}));
  ExpectSameView(0, "plates and a wire");
}

TEST_F(ViewOpeningTest, SameViewsOfRandomModels) {
  // The fixed seed repeats the same sequence of models on each run.
  std::mt19937 random(17);
  std::uniform_real_distribution<float> coordinate(-4, 4), size(0.5f, 6);
  for (int round = 0; round < 12; ++round) {
    ResetModelStore();
    Model.NominalSegmentLength = std::uniform_real_distribution<float>(0.05f, 0.4f)(random);
    const int elements = std::uniform_int_distribution<int>(1, 40)(random);
    for (int i = 0; i < elements; ++i) {
      const Vector3 at{coordinate(random), coordinate(random), coordinate(random)};
      const float w = size(random), h = size(random);
      // Every third element, starting with the first, is a wire, so a one-element model is a lone
      // wire. The others are quadrilaterals whose third corner is lifted by w / 3, which makes
      // them non-planar.
      MajorElement e = i % 3 == 0 ? MakeElement({at, {at.x + w, at.y + h, at.z}})
                                  : MakeElement({at, {at.x + w, at.y, at.z}, {at.x + w, at.y + h, at.z + w / 3}, {at.x, at.y + h, at.z}});
      const int n = AddToModel(e);
      // Nodes are ordered on the stored copy, and before segmentation, which reads that same
      // element.
      if (!e.IsWire()) OrderPlateNodes(Model.Elements[n]);
      SegmentElement(Model.Elements[n], Model.ChordsA[n], Model.ChordsB[n], true);
    }
    // Even rounds use the model view and odd rounds the x view. The entry count is ignored, as
    // random models may or may not fill the list.
    ExpectSameView(round % 2 ? 'x' : 0, "random");
  }
}

}  // namespace
