// Moving a major node in every element that holds it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commands/rigid_transforms.h"
#include "model/store.h"
#include "segmentation/geometry.h"
#include "tests/support/model_builders.h"

namespace {

// The length of 0.3 m decides the segment counts and also how near a node must be to count as the
// one being moved, so the distances in the tests depend on it.
class NodeMoveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetModelStore();
    Model.NominalSegmentLength = 0.3f;
  }
};

TEST_F(NodeMoveTest, SharedNodeMovesInAWireAndTwoPlatesWhichAreSegmentedAgain) {
  const Vector3 shared{1, 1, 0}, moved{1.4f, 0.7f, 0.1f};
  AddPlate({{0, 0, 0}, {1, 0, 0}, shared, {0, 1, 0}});
  AddWire(shared, {1, 1, 1});
  AddPlate({shared, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}});
  // What each element must become: built afresh from the moved corners.
  AddPlate({{0, 0, 0}, {1, 0, 0}, moved, {0, 1, 0}});
  AddWire(moved, {1, 1, 1});
  AddPlate({moved, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}});
  // The three elements built from the moved corners stay in slots 3 to 5, beyond the count. The
  // move does not see them, yet they can still be compared with elements 0 to 2.
  Model.ElementCount = 3;

  int spoiled = -1;
  std::string reason;
  EXPECT_EQ(MoveMajorNode(shared, moved, spoiled, reason), NodeMoveResult::Moved);
  for (int e = 0; e < 3; ++e) {
    EXPECT_TRUE(HoldsNode(e, moved)) << e;
    EXPECT_FALSE(HoldsNode(e, shared)) << e;
    EXPECT_TRUE(SameSegmentedElement(e, e + 3)) << "element " << e << " differs from one built afresh";
  }
}

TEST_F(NodeMoveTest, PlateWhoseCornerOrderChangesIsReordered) {
  AddPlate({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
  // The corner is read back from the model because a plate may store its corners in another order
  // than they were given.
  const Vector3 from = Model.Elements[0].Nodes[1], to{-0.5f, 1, 0};
  MajorElement naive = Model.Elements[0];
  // This is the plate with the corner merely replaced in its old place. If that was (2, 0, 0), the
  // side from (-0.5, 1) to (2, 2) would cross the side along x = 0 at y = 1.2.
  naive.Nodes[1] = to;
  int spoiled = -1;
  std::string reason;
  EXPECT_EQ(MoveMajorNode(from, to, spoiled, reason), NodeMoveResult::Moved);
  const MajorElement& plate = Model.Elements[0];
  EXPECT_TRUE(HoldsNode(0, to));
  EXPECT_NE(std::memcmp(plate.Nodes, naive.Nodes, sizeof naive.Nodes), 0)
      << "the corner should have changed its place in the order";
  // In order of angle around the centroid, the boundary never crosses itself.
  for (int s = 0; s < plate.NodeCount; ++s) {
    // Side s + 2 is the one opposite side s in a plate of four corners. Neighbouring sides share a
    // corner, so only opposite ones are tested for crossing.
    const int t = (s + 2) % plate.NodeCount;
    EXPECT_FALSE(SegmentsCross(plate.Nodes[s], plate.Nodes[(s + 1) % 4], plate.Nodes[t],
                               plate.Nodes[(t + 1) % 4]))
        << "spans " << s << " and " << t;
  }
  EXPECT_GT(Model.ChordsA[0].ChordCount, 0);
  EXPECT_GT(Model.ChordsB[0].ChordCount, 0);
}

TEST_F(NodeMoveTest, NodesWithinTheToleranceSnapToExactlyTheNewPoint) {
  // The tolerance is 0.001 x 0.3 m: 0.0003 m.
  const Vector3 old{0.00005f, 0, 0}, to{0, 0, 2};
  // Measured from the old point, the first nodes of the three wires lie 0.00005, about 0.00018 and
  // 0.00035 m away, so the first two are within 0.0003 m and the third is not.
  AddWire({0, 0, 0}, {1, 0, 0});
  AddWire({0.0002f, 0.0001f, 0}, {0, 1, 0});
  AddWire({0.0004f, 0, 0}, {0, -1, 0});
  int spoiled = -1;
  std::string reason;
  EXPECT_EQ(MoveMajorNode(old, to, spoiled, reason), NodeMoveResult::Moved);
  EXPECT_TRUE(SameVector(Model.Elements[0].Nodes[0], to));
  EXPECT_TRUE(SameVector(Model.Elements[1].Nodes[0], to));
  EXPECT_TRUE(SameVector(Model.Elements[2].Nodes[0], {0.0004f, 0, 0})) << "outside the tolerance";
  // The moved wire is segmented again for its new length, sqrt(5) m.
  EXPECT_EQ(Model.Elements[0].Subdivisions[0], 8);
  // A span is its end minus its start, (1, 0, 0) - (0, 0, 2). Its length of 2.236 m divided by 0.3
  // is 7.45, hence the 8 subdivisions.
  EXPECT_TRUE(SameVector(Model.Elements[0].Spans[0], {1, 0, -2}));
}

TEST_F(NodeMoveTest, NothingChangesWhenNoNodeMatches) {
  struct Case {
    const char* name;
    float segmentLength;
    Vector3 from;
  };
  const Case cases[] = {
      {"no node there", 0.3f, {5, 5, 5}},
      {"zero segment length, exact node", 0.0f, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetModelStore();
    Model.NominalSegmentLength = 0.3f;
    AddWire({0, 0, 0}, {1, 0, 0});
    AddPlate({{1, 0, 0}, {2, 0, 0}, {1, 1, 0}});
    // Slots 2 and 3 keep copies from before the call. A plate needs its chords copied too, or the
    // comparison would fail for it.
    Model.Elements[2] = Model.Elements[0];
    Model.Elements[3] = Model.Elements[1];
    Model.ChordsA[3] = Model.ChordsA[1];
    Model.ChordsB[3] = Model.ChordsB[1];
    // Set only after the elements were built at 0.3 m. With a length of 0 the tolerance is 0 as
    // well, and then even a node at exactly the given point does not match.
    Model.NominalSegmentLength = c.segmentLength;
    int spoiled = -1;
    std::string reason;
    EXPECT_EQ(MoveMajorNode(c.from, {0, 3, 0}, spoiled, reason), NodeMoveResult::NoMatch);
    EXPECT_TRUE(SameSegmentedElement(0, 2));
    EXPECT_TRUE(SameSegmentedElement(1, 3));
  }
}

TEST_F(NodeMoveTest, MoveThatSpoilsAnElementChangesNothing) {
  // All three elements hold the origin, and only the triangle is spoiled by the move. The wires
  // before and after it could be moved without harm, so finding them unchanged shows that the move
  // is made for all holders or for none.
  AddWire({0, 0, 0}, {0, 0, 1});
  AddPlate({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  AddWire({0, 0, 0}, {0, 1, 1});
  for (int e = 0; e < 3; ++e) {
    Model.Elements[e + 3] = Model.Elements[e];
    Model.ChordsA[e + 3] = Model.ChordsA[e];
    Model.ChordsB[e + 3] = Model.ChordsB[e];
  }
  int spoiled = -1;
  std::string reason;
  // The triangle's first corner lands on its second.
  EXPECT_EQ(MoveMajorNode({0, 0, 0}, {1, 0, 0}, spoiled, reason), NodeMoveResult::Degenerate);
  // The index is that of the element, while the numbers in the reason are corners of that element.
  EXPECT_EQ(spoiled, 1);
  EXPECT_EQ(reason, "nodes 0 and 1 coincide");
  for (int e = 0; e < 3; ++e) EXPECT_TRUE(SameSegmentedElement(e, e + 3)) << e;
}

TEST_F(NodeMoveTest, MoveAfterWhichAPlateNoLongerFitsIsReported) {
  AddPlate({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  AddWire({0, 0, 0}, {0, 0, 1});
  int spoiled = -1;
  std::string reason;
  // Two sides of the triangle become about 60 m long, some 200 subdivisions each at 0.3 m. The
  // shape itself is sound, so the result is DoesNotFit and not Degenerate.
  EXPECT_EQ(MoveMajorNode({1, 0, 0}, {60, 0, 0}, spoiled, reason), NodeMoveResult::DoesNotFit);
  // Unlike a degenerate result, this one leaves the node at its new place, so a caller that gets
  // DoesNotFit has a changed model to deal with.
  EXPECT_TRUE(HoldsNode(0, {60, 0, 0}));
}

}  // namespace
