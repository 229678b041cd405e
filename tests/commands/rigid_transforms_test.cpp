// The numbers of translation, rotation and reflection, on elements put
// straight into the store.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "commands/rigid_transforms.h"
#include "model/store.h"
#include "segmentation/geometry.h"
#include "segmentation/segment.h"
#include "tests/support/model_builders.h"

namespace {

// Puts small wires and plates into the global Model, moves them with TranslateRange, RotateRange
// or MirrorRange, and compares the stored nodes, spans and chord tables with hand-worked points or
// with copies taken beforehand. Each transform takes a first element, a last element and an
// offset: element e is written to e + offset, so offset 0 works in place. The store is reset
// before the nominal length is set, and both come before elements are added. Tests that loop over
// cases repeat these two steps, because each case expects its element at index 0.
class RigidTransformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetModelStore();
    Model.NominalSegmentLength = 0.3f;
  }
  // Makes room for `count` new elements after the existing ones, as the
  // placement question does when new elements are chosen.
  int RoomFor(int count) {
    // The old count is the index of the first new slot, and it equals the offset for a transform
    // only when the source range starts at element 0. A range that starts later must subtract its
    // first index. The slots are counted here but not filled; that is left to the transform.
    const int offset = Model.ElementCount;
    Model.ElementCount = static_cast<int16_t>(Model.ElementCount + count);
    return offset;
  }
};

// Within 32-bit rounding of coordinates of this size.
constexpr float Rounding = 3e-6f;

// Spans are stored beside the nodes, so a transform that moved nodes and forgot the spans is
// caught here. The remainder closes the outline: with four nodes, span 3 must lead from node 3
// back to node 0.
void ExpectSpansFollowNodes(const MajorElement& e) {
  for (int s = 0; s < SpanCount(e.NodeCount); ++s) {
    const Vector3& a = e.Nodes[s];
    const Vector3& b = e.Nodes[(s + 1) % e.NodeCount];
    EXPECT_LT(Distance(e.Spans[s], Vector3{b.x - a.x, b.y - a.y, b.z - a.z}), Rounding) << "span " << s;
  }
}

// The positions of both chord families' ends, in chord order.
std::vector<Vector3> ChordEnds(int element) {
  const MajorElement& e = Model.Elements[element];
  BoundaryPoints boundary;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and do not
  // compile in a function that returns a vector.
  EXPECT_TRUE(BuildBoundaryPoints(e, boundary));
  std::vector<Vector3> ends;
  for (const ChordTable* t : {&Model.ChordsA[element], &Model.ChordsB[element]}) {
    // Chord tables count from 1, so the last chord sits at index ChordCount. The tables hold
    // boundary point numbers, which BoundaryPoints turns into positions.
    for (int i = 1; i <= t->ChordCount; ++i) {
      ends.push_back(boundary.Position(t->ChordStart[i]));
      ends.push_back(boundary.Position(t->ChordEnd[i]));
    }
  }
  return ends;
}

TEST_F(RigidTransformTest, TranslationByZeroIntoNewElementsMakesExactDuplicates) {
  AddWire({0.1f, 0.2f, 0.3f}, {1.7f, -0.4f, 2.2f});
  AddPlate({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0}});
  AddPlate({{0, 0, 1}, {1.3f, 0, 1}, {0, 0.7f, 1.5f}});
  const int offset = RoomFor(2);
  // Three elements exist, so RoomFor gave 3. The range starts at 1, hence offset 2: the
  // quadrilateral goes from 1 to 3 and the triangle from 2 to 4.
  TranslateRange(1, 2, offset - 1, {0, 0, 0});

  ASSERT_EQ(Model.ElementCount, 5);
  for (int source = 1; source <= 2; ++source) {
    const MajorElement& a = Model.Elements[source];
    const MajorElement& b = Model.Elements[source + offset - 1];
    SCOPED_TRACE(source);
    EXPECT_TRUE(SameSegmentedElement(source, source + offset - 1));
    // A byte comparison, so a difference in the last bit fails too: moving by zero leaves no room
    // for rounding.
    EXPECT_EQ(std::memcmp(&a.Plate, &b.Plate, sizeof a.Plate), 0) << "wire or plate fields";
  }
}

TEST_F(RigidTransformTest, TranslationInPlaceMovesNodesAndKeepsEverythingElse) {
  AddWire({0, 0, 0}, {0, 0, 1});
  AddPlate({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0}});
  // Elements 2 and 3 keep the originals; their nodes are then moved by hand.
  const Vector3 by{1.5f, -2, 0.25f};
  // Slots 2 and 3 lie past ElementCount and serve as scratch space. The chord tables live in
  // arrays of their own and must be copied along with the element. Spans stay as they are, since a
  // translation does not change differences between nodes.
  for (int e = 0; e < 2; ++e) {
    Model.Elements[e + 2] = Model.Elements[e];
    Model.ChordsA[e + 2] = Model.ChordsA[e];
    Model.ChordsB[e + 2] = Model.ChordsB[e];
    for (Vector3& p : Model.Elements[e + 2].Nodes) p = {p.x + by.x, p.y + by.y, p.z + by.z};
  }
  TranslateRange(0, 1, 0, by);
  for (int e = 0; e < 2; ++e) {
    EXPECT_TRUE(SameSegmentedElement(e, e + 2)) << e;
    EXPECT_EQ(std::memcmp(&Model.Elements[e].Plate, &Model.Elements[e + 2].Plate,
                          sizeof(PlateFields)), 0) << "wire or plate fields of " << e;
  }
}

// The axis is the line from `axis` to `towards`; the distance between the two has no effect on the
// turn, but their order sets its sense.
struct RotationCase {
  Vector3 axis, towards;
  float degrees;
  Vector3 point, expected;
};

TEST_F(RigidTransformTest, RotationTurnsPointsRightHandedAboutTheAxis) {
  // The third case points the axis down, so +90 degrees acts like -90 about +z. In the last one
  // the axis runs along x through y = 2: the point lies 1 above it in z, and a quarter turn takes
  // z to -y, giving y = 2 - 1 = 1 and z = 0.
  const RotationCase cases[] = {
      {{0, 0, 0}, {0, 0, 1}, 90, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, 0}, {0, 0, 1}, -90, {1, 0, 0}, {0, -1, 0}},
      {{0, 0, 0}, {0, 0, -3}, 90, {1, 0, 0}, {0, -1, 0}},
      {{1, 1, 0}, {1, 1, 5}, 180, {2, 1, 3}, {0, 1, 3}},
      {{0, 0, 0}, {2, 0, 0}, 90, {0, 1, 0}, {0, 0, 1}},
      {{0, 0, 0}, {1, 1, 1}, 120, {1, 0, 0}, {0, 1, 0}},
      {{4, 5, 6}, {4, 5, 6.5f}, 0, {3, -4, 5}, {3, -4, 5}},
      {{0, 2, 0}, {1, 2, 0}, 90, {7, 2, 1}, {7, 1, 0}},
  };
  for (const RotationCase& c : cases) {
    ResetModelStore();
    Model.NominalSegmentLength = 0.3f;
    // The far end merely completes the wire. Its position is not compared with a figure, but the
    // span check below still ties it to node 0.
    AddWire(c.point, {9, 9, 9});
    RotateRange(0, 0, 0, c.axis, c.towards, c.degrees);
    SCOPED_TRACE(::testing::Message() << "axis " << c.axis << " towards " << c.towards << " by "
                                      << c.degrees << ": " << c.point);
    EXPECT_LT(Distance(Model.Elements[0].Nodes[0], c.expected), Rounding)
        << Model.Elements[0].Nodes[0];
    ExpectSpansFollowNodes(Model.Elements[0]);
  }
}

// The plane is given by its normal's angle from x in the xy plane, the normal's angle from z, both
// in degrees, and the signed distance from the origin along that normal.
struct MirrorCase {
  Vector3 plane, point, expected;
};

TEST_F(RigidTransformTest, MirrorReflectsInThePlaneGivenBySphericalCoordinates) {
  // A point p goes to p - 2(n.p - d)n. For {180, 90, 1} the normal n is (-1, 0, 0) and d is 1, so
  // the origin has n.p - d = -1 and moves by 2n to (-2, 0, 0).
  const MirrorCase cases[] = {
      {{0, 0, 0}, {1, 2, 3}, {1, 2, -3}},        // z = 0
      {{0, 90, 2}, {0, 5, 1}, {4, 5, 1}},        // x = 2
      {{0, 90, -1}, {0, 5, 1}, {-2, 5, 1}},      // x = -1
      {{0, 90, -1}, {-1, 7, 7}, {-1, 7, 7}},     // a point of the plane stays
      {{180, 90, 1}, {0, 0, 0}, {-2, 0, 0}},     // x = -1 from the other side
      {{90, 90, 0}, {1, 2, 3}, {1, -2, 3}},      // y = 0
      {{0, 0, 1.5f}, {1, 1, 1}, {1, 1, 2}},      // z = 1.5
      {{45, 90, 0}, {1, 0, 0}, {0, -1, 0}},      // x + y = 0
  };
  for (const MirrorCase& c : cases) {
    ResetModelStore();
    Model.NominalSegmentLength = 0.3f;
    AddWire(c.point, {9, 9, 9});
    MirrorRange(0, 0, 0, c.plane);
    SCOPED_TRACE(::testing::Message() << "plane " << c.plane << ": " << c.point);
    EXPECT_LT(Distance(Model.Elements[0].Nodes[0], c.expected), Rounding)
        << Model.Elements[0].Nodes[0];
    ExpectSpansFollowNodes(Model.Elements[0]);
  }
}

TEST_F(RigidTransformTest, MirroringTwiceInPlaceReturnsTheNodes) {
  AddWire({0.3f, -1.2f, 2.5f}, {1, 1, 1});
  AddPlate({{0, 0, 0}, {1, 0, 0.5f}, {1, 2, 0.5f}, {0, 2, 0}});
  const MajorElement before[2] = {Model.Elements[0], Model.Elements[1]};
  // The normal is about (0.75, 0.43, 0.5), so the reflection mixes all three coordinates.
  const Vector3 plane{30, 60, 0.7f};
  MirrorRange(0, 1, 0, plane);
  // Without this a mirror that did nothing would pass the test. Node 0 lies about 0.26 from the
  // plane and so moves about 0.51.
  EXPECT_GT(Distance(Model.Elements[0].Nodes[0], before[0].Nodes[0]), 0.1f);
  MirrorRange(0, 1, 0, plane);
  for (int e = 0; e < 2; ++e) {
    for (int j = 0; j < before[e].NodeCount; ++j) {
      EXPECT_LT(Distance(Model.Elements[e].Nodes[j], before[e].Nodes[j]), Rounding)
          << "element " << e << " node " << j;
    }
  }
}

TEST_F(RigidTransformTest, TurnedOrMirroredWireCopyKeepsItsRadiiAndSegments) {
  const struct {
    const char* name;
    std::function<void(int offset)> transform;
    Vector3 node0, node1;
  } cases[] = {
      {"rotation about z by 90", [](int o) { RotateRange(0, 0, o, {0, 0, 0}, {0, 0, 1}, 90); },
       {0, 1, 0}, {0, 1, 2}},
      {"mirror in x = 2", [](int o) { MirrorRange(0, 0, o, {0, 90, 2}); }, {3, 0, 0}, {3, 0, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetModelStore();
    Model.NominalSegmentLength = 0.3f;
    AddWire({1, 0, 0}, {1, 0, 2});
    MajorElement& source = Model.Elements[0];
    // The two radii differ, so a copy that swapped the ends or kept the default radii would show.
    source.Wire.RadiusStart = 0.002f;
    source.Wire.RadiusEnd = 0.0035f;
    // Whatever the new element's record held before is replaced.
    Model.Elements[1] = MajorElement{};
    // A span no case can produce: it fails the span check below if the transform leaves the old
    // record in place.
    Model.Elements[1].Spans[0] = {7, 7, 7};
    c.transform(RoomFor(1));

    const MajorElement& copy = Model.Elements[1];
    EXPECT_EQ(copy.NodeCount, 2);
    EXPECT_EQ(copy.Subdivisions[0], source.Subdivisions[0]);
    EXPECT_EQ(std::memcmp(&copy.Wire, &source.Wire, sizeof source.Wire), 0)
        << "the radii and the wire vector come from the source";
    EXPECT_LT(Distance(copy.Nodes[0], c.node0), Rounding);
    EXPECT_LT(Distance(copy.Nodes[1], c.node1), Rounding);
    ExpectSpansFollowNodes(copy);
  }
}

// `expected` is the same motion written as a plain formula. It is applied to the source's nodes
// and to its chord ends alike.
struct MeshCase {
  const char* name;
  std::function<void(int first, int last, int offset)> transform;
  std::function<Vector3(const Vector3&)> expected;
};

TEST_F(RigidTransformTest, TurnedOrMirroredPlateKeepsStartCornerAndChordsAndItsMeshMoves) {
  const MeshCase cases[] = {
      {"rotation about z by 90",
       [](int f, int l, int o) { RotateRange(f, l, o, {0, 0, 0}, {0, 0, 1}, 90); },
       [](const Vector3& p) { return Vector3{-p.y, p.x, p.z}; }},
      {"rotation about x through (0,1,0) by 180",
       [](int f, int l, int o) { RotateRange(f, l, o, {0, 1, 0}, {5, 1, 0}, 180); },
       [](const Vector3& p) { return Vector3{p.x, 2 - p.y, -p.z}; }},
      {"mirror in x = 2",
       [](int f, int l, int o) { MirrorRange(f, l, o, {0, 90, 2}); },
       [](const Vector3& p) { return Vector3{4 - p.x, p.y, p.z}; }},
  };
  for (const MeshCase& c : cases) {
    for (bool newElement : {true, false}) {
      SCOPED_TRACE(::testing::Message() << c.name << (newElement ? ", new element" : ", in place"));
      ResetModelStore();
      Model.NominalSegmentLength = 0.3f;
      // The corners lie in the tilted plane z = 0.2y, and the four sides have different lengths,
      // so no symmetry can hide a renumbered corner.
      AddPlate({{0, 0, 0}, {1, 0, 0}, {1.2f, 1.6f, 0.32f}, {0.1f, 1.1f, 0.22f}});
      // Held by value: the in-place run overwrites element 0, and the originals are still needed
      // afterwards. The chord ends are taken before the transform for the same reason.
      const MajorElement source = Model.Elements[0];
      const ChordTable chordsA = Model.ChordsA[0], chordsB = Model.ChordsB[0];
      const std::vector<Vector3> ends = ChordEnds(0);
      const int target = newElement ? RoomFor(1) : 0;
      c.transform(0, 0, target);

      const MajorElement& result = Model.Elements[target];
      EXPECT_EQ(result.NodeCount, source.NodeCount);
      EXPECT_EQ(result.StartCorner, source.StartCorner);
      EXPECT_EQ(std::memcmp(result.Subdivisions, source.Subdivisions, sizeof source.Subdivisions), 0);
      // The chords must stay identical even under a mirror, since they name boundary points by
      // number and those points move with the nodes.
      EXPECT_TRUE(SameChords(Model.ChordsA[target], chordsA));
      EXPECT_TRUE(SameChords(Model.ChordsB[target], chordsB));
      for (int j = 0; j < source.NodeCount; ++j) {
        EXPECT_LT(Distance(result.Nodes[j], c.expected(source.Nodes[j])), Rounding) << "node " << j;
      }
      ExpectSpansFollowNodes(result);
      // The plate axes follow the plate: AxisU points from the centroid
      // towards node 0 and AxisV lies in the plane, square to AxisU.
      Vector3 centroid{0, 0, 0};
      for (int j = 0; j < result.NodeCount; ++j) {
        centroid = {centroid.x + result.Nodes[j].x / 4, centroid.y + result.Nodes[j].y / 4,
                    centroid.z + result.Nodes[j].z / 4};
      }
      Vector3 towardsNode0;
      Subtract(result.Nodes[0], centroid, towardsNode0);
      Normalise(towardsNode0);
      EXPECT_LT(Distance(result.Plate.AxisU, towardsNode0), 1e-5f);
      EXPECT_LT(std::fabs(Dot(result.Plate.AxisU, result.Plate.AxisV)), 1e-5L);
      Vector3 normal;
      // The cross product of two sides is normal to the plate. A mirror may flip its sign, which
      // does not matter to a test for zero.
      Cross(result.Spans[0], result.Spans[1], normal);
      EXPECT_LT(std::fabs(Dot(normal, result.Plate.AxisV)), 1e-5L);

      const std::vector<Vector3> movedEnds = ChordEnds(target);
      ASSERT_EQ(movedEnds.size(), ends.size());
      // Each chord adds two ends, so this demands at least three chords and keeps the loop below
      // from passing on an almost empty mesh.
      ASSERT_GT(ends.size(), 4u);
      for (size_t k = 0; k < ends.size(); ++k) {
        EXPECT_LT(Distance(movedEnds[k], c.expected(ends[k])), 1e-5f) << "chord end " << k;
      }
    }
  }
}

}  // namespace
