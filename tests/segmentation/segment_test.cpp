/*
 * Checks how an element is cut into segments: the subdivisions of its spans, the two families of
 * chords across a plate, and the refusals. A test builds an element, runs it through the fixture,
 * and reads the result from three places: the element itself, which segmentation changes in place,
 * the chord tables a and b, and the failure code. Chords are numbered from 1, and a chord's end is
 * named by a span and a point on it. Boundary points are rebuilt from the segmented element where
 * a test needs real positions. The nominal length lives in the global Model, so it has to be set
 * before segmenting.
 */
#include "segmentation/segment.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "segmentation/geometry.h"
#include "tests/support/plate_fixtures.h"

namespace {

class SegmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetModelStore();
    Model.NominalSegmentLength = 0.3f;
  }
  // With chooseCorner false the element's StartCorner is an input and must be set beforehand; with
  // true it is picked anew.
  bool Segment(MajorElement& e, bool chooseCorner = true) {
    return SegmentElement(e, a, b, chooseCorner, &failure);
  }
  // Both tables outlive a call, so a test can preset their counts to prove that they are cleared,
  // or segment twice and compare.
  ChordTable a, b;
  SegmentFailure failure = SegmentFailure::None;
};

// Coordinates are compared exactly, since segmentation may reorder nodes but must not recompute
// them. A wrong count ends only this helper, not the calling test.
void ExpectNodes(const MajorElement& e, std::vector<Vector3> nodes) {
  ASSERT_EQ(e.NodeCount, static_cast<int>(nodes.size()));
  for (size_t i = 0; i < nodes.size(); ++i) {
    EXPECT_EQ(e.Nodes[i].x, nodes[i].x) << "node " << i;
    EXPECT_EQ(e.Nodes[i].y, nodes[i].y) << "node " << i;
    EXPECT_EQ(e.Nodes[i].z, nodes[i].z) << "node " << i;
  }
}

struct Ref {
  int span, point;
};

void ExpectChord(const ChordTable& t, int i, Ref start, Ref end, int segments) {
  EXPECT_EQ(t.ChordStart[i].Span, start.span) << "chord " << i;
  EXPECT_EQ(t.ChordStart[i].Point, start.point) << "chord " << i;
  EXPECT_EQ(t.ChordEnd[i].Span, end.span) << "chord " << i;
  EXPECT_EQ(t.ChordEnd[i].Point, end.point) << "chord " << i;
  EXPECT_EQ(t.ChordSegments[i], segments) << "chord " << i;
}

// 1 m at 0.3 m gives 3.33, rounded up to 4. The counts of 5 stand for an earlier plate's chords,
// which a wire must clear.
TEST_F(SegmentTest, WireGetsItsSubdivisionsAndNoChords) {
  MajorElement wire = MakeElement({{0, 0, 0}, {1, 0, 0}});
  a.ChordCount = 5;
  b.ChordCount = 5;
  ASSERT_TRUE(Segment(wire));
  EXPECT_EQ(wire.Subdivisions[0], 4);
  EXPECT_EQ(a.ChordCount, 0);
  EXPECT_EQ(b.ChordCount, 0);
}

TEST_F(SegmentTest, WireNeedingMoreThan255SegmentsFails) {
  MajorElement wire = MakeElement({{0, 0, 0}, {100, 0, 0}});  // 334 segments at 0.3 m
  EXPECT_FALSE(Segment(wire));
  EXPECT_EQ(failure, SegmentFailure::TooManySubdivisions);
  // Subdivisions are stored in 8 bits, so an unchecked store would leave 334 - 256 = 78, a
  // plausible but wrong count.
  EXPECT_NE(wire.Subdivisions[0], 334 % 256);
}

TEST_F(SegmentTest, OneByTwoMetreRectangle) {
  MajorElement plate = Rectangle(1, 2);
  ASSERT_TRUE(Segment(plate));
  EXPECT_EQ(plate.StartCorner, 0);
  // Span 3 (2 m) arrived at the start corner and was longer than span 0, so
  // the orientation was reversed.
  ExpectNodes(plate, {{0, 0, 0}, {0, 2, 0}, {1, 2, 0}, {1, 0, 0}});
  // 2 / 0.3 = 6.67 gives 7 and 1 / 0.3 = 3.33 gives 4.
  const int subdivisions[] = {7, 4, 7, 4};
  for (int s = 0; s < 4; ++s) EXPECT_EQ(plate.Subdivisions[s], subdivisions[s]) << s;
  // The span vectors must follow the reversed node order: span 0 now climbs the 2 m side and span
  // 3 returns along x.
  EXPECT_EQ(plate.Spans[0].y, 2);
  EXPECT_EQ(plate.Spans[3].x, -1);

  ASSERT_EQ(a.ChordCount, 6);
  // Opposite sides run in opposite directions, so the point numbers are mirrored. Chord 2 starts
  // at point 2 of span 0, y = 4/7, and ends at point 5 of span 2, y = 2 - 10/7 = 4/7. It has 4
  // segments because the 3 chords of the other family cross it.
  for (int m = 1; m <= 6; ++m) ExpectChord(a, m, {0, m}, {2, 7 - m}, 4);
  ASSERT_EQ(b.ChordCount, 3);
  for (int m = 1; m <= 3; ++m) ExpectChord(b, m, {1, m}, {3, 4 - m}, 7);

  BoundaryPoints boundary;
  ASSERT_TRUE(BuildBoundaryPoints(plate, boundary));
  // 7 + 4 + 7 + 4: a corner counts once, as point 0 of the span that leaves it.
  EXPECT_EQ(boundary.Total, 22);
  for (int m = 1; m <= 6; ++m) {
    EXPECT_NEAR(boundary.Position(a.ChordStart[m]).y, 2.0 * m / 7, 1e-6) << m;
    EXPECT_NEAR(boundary.Position(a.ChordEnd[m]).y, 2.0 * m / 7, 1e-6) << m;
  }
  for (int m = 1; m <= 3; ++m) {
    EXPECT_NEAR(boundary.Position(b.ChordStart[m]).x, 0.25 * m, 1e-6) << m;
    EXPECT_NEAR(boundary.Position(b.ChordEnd[m]).x, 0.25 * m, 1e-6) << m;
  }
}

TEST_F(SegmentTest, RightTriangle) {
  MajorElement plate = MakeElement({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  ASSERT_TRUE(Segment(plate));
  EXPECT_EQ(plate.StartCorner, 0);
  ExpectNodes(plate, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // The hypotenuse is 1.414 m, so 4.71 rounds up to 5. The legs are equal, which leaves the
  // orientation as given.
  const int subdivisions[] = {4, 5, 4};
  for (int s = 0; s < 3; ++s) EXPECT_EQ(plate.Subdivisions[s], subdivisions[s]) << s;
  for (const ChordTable* t : {&a, &b}) {
    ASSERT_EQ(t->ChordCount, 3);
    // From the reference side across to the far corner: each chord is
    // shorter and crossed by one chord fewer.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(t->ChordSegments[i], 5 - i) << i;
  }
}

TEST_F(SegmentTest, BoundaryHoldsAtMostThreeHundredPoints) {
  struct Case {
    int subdivisions[4];
    bool ok;
  } cases[] = {{{75, 75, 75, 75}, true}, {{75, 75, 75, 76}, false}};
  for (const Case& c : cases) {
    MajorElement plate = Rectangle(1, 1);
    ComputeSpans(plate);
    // Subdivisions are set by hand so that the total lands exactly on 300 and then 301, whatever
    // the nominal length.
    for (int s = 0; s < 4; ++s) plate.Subdivisions[s] = static_cast<uint8_t>(c.subdivisions[s]);
    BoundaryPoints boundary;
    ASSERT_EQ(BuildBoundaryPoints(plate, boundary), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(boundary.Total, 300);
    // Entry 300 lies one past the last point and repeats point 0, closing the loop at the start
    // corner.
    EXPECT_EQ(boundary.Points[300].Span, boundary.Points[0].Span);
    EXPECT_EQ(boundary.Points[300].Point, boundary.Points[0].Point);
    EXPECT_EQ(boundary.Points[300].Position.x, plate.Nodes[plate.StartCorner].x);
    // Span 3 begins after three spans of 75 points.
    EXPECT_EQ(boundary.SpanFirstPoint[3], 225);
  }
}

TEST_F(SegmentTest, PlateBeyondThreeHundredPointsGetsNoChords) {
  Model.NominalSegmentLength = 0.25f;
  // The total is 302, though no span comes near 255 subdivisions. The preset count in a must be
  // cleared even though the plate is refused.
  MajorElement plate = Rectangle(25.1f, 12.5f);  // 101 + 50 + 101 + 50 points
  a.ChordCount = 4;
  EXPECT_FALSE(Segment(plate));
  EXPECT_EQ(failure, SegmentFailure::TooManySubdivisions);
  EXPECT_EQ(a.ChordCount, 0);
  EXPECT_EQ(b.ChordCount, 0);
}

TEST_F(SegmentTest, FamilyHoldsAtMostFiftyChords) {
  Model.NominalSegmentLength = 0.25f;
  // The long side of 51 subdivisions needs 50 chords across it; 52 need 51.
  MajorElement fits = Rectangle(1, 12.75f);
  ASSERT_TRUE(Segment(fits));
  EXPECT_EQ(a.ChordCount, 50);
  EXPECT_EQ(b.ChordCount, 3);
  // The 4 subdivisions of the short side give 3 chords, each cut into 51 segments by the 50 chords
  // crossing it.
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(b.ChordSegments[j], 51);

  MajorElement tooMany = Rectangle(1, 13);
  EXPECT_FALSE(Segment(tooMany));
  EXPECT_EQ(failure, SegmentFailure::TooManySubdivisions);
  // The failure comes while the first family is being filled, so a is left full at its limit and b
  // empty. The counts after a failure do not describe a usable mesh.
  EXPECT_EQ(a.ChordCount, 50);
  EXPECT_EQ(b.ChordCount, 0);
}

void ExpectSameSegmentation(const MajorElement& x, const ChordTable& xa, const ChordTable& xb,
                            const MajorElement& y, const ChordTable& ya, const ChordTable& yb) {
  ASSERT_EQ(x.NodeCount, y.NodeCount);
  EXPECT_EQ(x.StartCorner, y.StartCorner);
  for (int i = 0; i < x.NodeCount; ++i) {
    EXPECT_EQ(x.Subdivisions[i], y.Subdivisions[i]);
    EXPECT_EQ(x.Nodes[i].x, y.Nodes[i].x);
    EXPECT_EQ(x.Nodes[i].y, y.Nodes[i].y);
  }
  // The counts must match before the entries are compared, and only entries 1 to ChordCount are
  // meaningful.
  for (auto [p, q] : {std::pair{&xa, &ya}, std::pair{&xb, &yb}}) {
    ASSERT_EQ(p->ChordCount, q->ChordCount);
    for (int i = 1; i <= p->ChordCount; ++i) {
      EXPECT_EQ(p->ChordSegments[i], q->ChordSegments[i]);
      EXPECT_EQ(p->ChordStart[i].Span, q->ChordStart[i].Span);
      EXPECT_EQ(p->ChordStart[i].Point, q->ChordStart[i].Point);
      EXPECT_EQ(p->ChordEnd[i].Span, q->ChordEnd[i].Span);
      EXPECT_EQ(p->ChordEnd[i].Point, q->ChordEnd[i].Point);
    }
  }
}

TEST_F(SegmentTest, ResegmentingKeepsTheCornerAndRepeatsItself) {
  // Corner 1 is the right angle, but the stored start corner is node 3.
  MajorElement plate = MakeElement({{0, 0, 0}, {2, 0, 0}, {2, 1.5f, 0}, {0.5f, 1.5f, 0}, {-0.5f, 0.7f, 0}});
  plate.StartCorner = 3;
  // The corner is remembered by position, because reversing the orientation can change the node's
  // index. Here the side arriving at node 3 is 1.5 m and the leaving one 1.28 m, so a reversal is
  // due.
  const Vector3 corner = plate.Nodes[3];
  ASSERT_TRUE(Segment(plate, false));
  EXPECT_EQ(plate.Nodes[plate.StartCorner].x, corner.x);
  EXPECT_EQ(plate.Nodes[plate.StartCorner].y, corner.y);
  const int c = plate.StartCorner;
  // Span p arrives at the corner and span c leaves it; the leaving one must not be the shorter.
  const int p = (c + plate.NodeCount - 1) % plate.NodeCount;
  EXPECT_GE(Length(plate.Spans[c]), Length(plate.Spans[p]));

  const MajorElement first = plate;
  const ChordTable firstA = a, firstB = b;
  // The first run already put the longer side first, so a second one must change nothing.
  ASSERT_TRUE(Segment(plate, false));
  ExpectSameSegmentation(first, firstA, firstB, plate, a, b);

  Model.NominalSegmentLength = 0.2f;
  ASSERT_TRUE(Segment(plate, false));
  EXPECT_EQ(plate.Nodes[plate.StartCorner].x, corner.x);
}

// A plate that does not fit has its start corner chosen all the same, so
// that segmenting it again at a longer length, keeping the corner, meshes
// it as a fresh segmentation at that length would.
TEST_F(SegmentTest, PlateBeyondTheLimitsKeepsItsChosenCornerForALongerLength) {
  // At 0.3 m, scale 1 gives 84 + 31 + 67 + 16 = 198 points but needs 83 chords across the longest
  // side. Scale 1.6 gives 134 + 49 + 107 + 25 = 315 points, and scale 4 makes the longest span 100
  // m, or 334 subdivisions.
  struct Case {
    const char* what;
    float scale;
  } cases[] = {
      {"beyond 50 chords", 1},
      {"beyond 300 boundary points", 1.6f},
      {"a span beyond 255 subdivisions", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Corner 3 is nearest to a right angle; the stored corner is 1.
    const float k = c.scale;
    MajorElement plate = MakeElement({{0, 0, 0}, {25 * k, 0, 0}, {17.5f * k, 5 * k, 0}, {-2.5f * k, 3.75f * k, 0}});
    plate.StartCorner = 1;
    // Copied before the failing run, so it still has the stored corner 1 and the original node
    // order.
    MajorElement fresh = plate;
    EXPECT_FALSE(Segment(plate)) << c.what;
    EXPECT_EQ(failure, SegmentFailure::TooManySubdivisions) << c.what;

    // The length grows with the plate, so each case is cut into 7, 3, 6 and 2 subdivisions, well
    // within the limits.
    Model.NominalSegmentLength = 4 * k;
    ChordTable freshA, freshB;
    ASSERT_TRUE(SegmentElement(fresh, freshA, freshB, true)) << c.what;
    ASSERT_TRUE(Segment(plate, false)) << c.what;
    ExpectSameSegmentation(fresh, freshA, freshB, plate, a, b);
    // The next case must fail at 0.3 m first.
    Model.NominalSegmentLength = 0.3f;
  }
}


// The limit for a short span is 0.00001 x 0.3 = 0.000003 m, so the side of 0.000001 m counts as
// coinciding nodes although its ends differ.
TEST_F(SegmentTest, DegenerateElementsAreRefused) {
  struct Case {
    const char* what;
    MajorElement e;
    const char* reason;
  } cases[] = {
      {"wire of no length", MakeElement({{1, 1, 1}, {1, 1, 1}}), "nodes 0 and 1 coincide"},
      {"zero-length span", MakeElement({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}}), "nodes 1 and 2 coincide"},
      {"span shorter than 0.00001 of the nominal length",
       MakeElement({{0, 0, 0}, {1, 0, 0}, {1, 0.000001f, 0}, {0, 1, 0}}), "nodes 1 and 2 coincide"},
      {"neighbours of corner 0 coincide", MakeElement({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}}),
       "nodes 1 and 3 coincide"},
      {"nodes on one line", MakeElement({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}), "its nodes lie on one line"},
      {"node count out of range", MakeElement({{0, 0, 0}}), "its node count is not 2 to 10"},
  };
  // Not const, because segmentation writes to the element, and the reason is then read from that
  // same element.
  for (Case& c : cases) {
    a.ChordCount = 3;
    b.ChordCount = 3;
    EXPECT_FALSE(Segment(c.e)) << c.what;
    EXPECT_EQ(failure, SegmentFailure::Degenerate) << c.what;
    EXPECT_EQ(a.ChordCount, 0) << c.what;
    EXPECT_EQ(b.ChordCount, 0) << c.what;
    EXPECT_EQ(DegenerateReason(c.e), c.reason) << c.what;
  }
}

TEST_F(SegmentTest, ChordBetweenCoincidingBoundaryPointsIsRefused) {
  // Span 3 runs back over the first half of span 0; at 0.25 m their
  // boundary points coincide.
  Model.NominalSegmentLength = 0.25f;
  // Neighbouring nodes are all distinct, so only the chords reveal the overlap: point 1 of span 3
  // and point 3 of span 0 are both at (0.75, 0).
  MajorElement plate = MakeElement({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 0, 0}});
  plate.StartCorner = 2;
  EXPECT_FALSE(Segment(plate, false));
  EXPECT_EQ(failure, SegmentFailure::Degenerate);
  EXPECT_EQ(DegenerateReason(plate), "its boundary runs back over itself");
}

TEST_F(SegmentTest, OrderPlateNodesVisitsTheCornersByAngle) {
  // Given in crossing order; a side left as a diagonal would measure 2.83 instead of 2.
  MajorElement square = MakeElement({{1, 1, 0}, {-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}});
  ASSERT_TRUE(OrderPlateNodes(square));
  EXPECT_EQ(square.Nodes[0].x, 1);
  EXPECT_EQ(square.Nodes[0].y, 1);
  for (int i = 0; i < 4; ++i) {
    Vector3 side;
    Subtract(square.Nodes[(i + 1) % 4], square.Nodes[i], side);
    EXPECT_NEAR(static_cast<double>(Length(side)), 2, 1e-6) << "side " << i;
  }
  // Nodes 3 and 4 lie on one ray from the centroid: the later one goes first.
  MajorElement ray = MakeElement({{3, 0, 0}, {0, 3, 0}, {-3, 0, 0}, {0, -1, 0}, {0, -2, 0}});
  ASSERT_TRUE(OrderPlateNodes(ray));
  ExpectNodes(ray, {{3, 0, 0}, {0, 3, 0}, {-3, 0, 0}, {0, -2, 0}, {0, -1, 0}});

  // Nodes on one line enclose no area to go around, so the call fails and must leave their order
  // alone.
  MajorElement line = MakeElement({{0, 0, 0}, {2, 0, 0}, {1, 0, 0}});
  EXPECT_FALSE(OrderPlateNodes(line));
  ExpectNodes(line, {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}});
}

// Arbitrary polygons, also unordered, slender, self-overlapping and with
// coincident corners: segmentation either refuses them or leaves chords
// whose references name real boundary points of distinct position.
TEST_F(SegmentTest, ArbitraryPlatesLeaveOnlyValidChords) {
  // A fixed seed makes a failing round repeatable.
  std::mt19937 random(20261222);
  std::uniform_real_distribution<float> coordinate(-2, 2);
  std::uniform_int_distribution<int> nodeCount(3, 10);
  const float lengths[] = {0.15f, 0.3f, 0.8f, 2.5f, 0.04f};
  int segmented = 0;
  int tooMany = 0;
  for (int round = 0; round < 3000; ++round) {
    MajorElement e;
    e.NodeCount = static_cast<int16_t>(nodeCount(random));
    for (int i = 0; i < e.NodeCount; ++i) {
      e.Nodes[i] = {coordinate(random), coordinate(random), round % 3 == 0 ? coordinate(random) * 0.001f : 0};
      // Puts the nodes almost on one line, to probe the border of the degenerate case.
      if (round % 7 == 0 && i > 0) e.Nodes[i].y = e.Nodes[0].y + 0.0001f * static_cast<float>(i);
      // Copies an earlier node, which makes coincident corners, neighbouring or not.
      if (round % 11 == 0 && i > 1) e.Nodes[i] = e.Nodes[random() % i];
    }
    e.StartCorner = static_cast<int16_t>(random() % e.NodeCount);
    Model.NominalSegmentLength = lengths[round % 5];
    if (round % 2 == 0) OrderPlateNodes(e);
    if (!Segment(e, round % 3 != 0)) {
      EXPECT_NE(failure, SegmentFailure::None);
      if (failure == SegmentFailure::TooManySubdivisions) ++tooMany;
      continue;
    }
    ++segmented;
    BoundaryPoints boundary;
    ASSERT_TRUE(BuildBoundaryPoints(e, boundary));
    for (const ChordTable* t : {&a, &b}) {
      ASSERT_LE(t->ChordCount, MaxChords);
      for (int i = 1; i <= t->ChordCount; ++i) {
        for (BoundaryPointRef r : {t->ChordStart[i], t->ChordEnd[i]}) {
          ASSERT_LT(r.Span, e.NodeCount) << round;
          // A span's far end is point 0 of the next span, so a valid point number stays below the
          // subdivision count.
          ASSERT_LT(r.Point, e.Subdivisions[r.Span]) << round;
        }
        Vector3 chord;
        Subtract(boundary.Position(t->ChordEnd[i]), boundary.Position(t->ChordStart[i]), chord);
        EXPECT_GT(Length(chord), 0) << round;
        EXPECT_GE(t->ChordSegments[i], 1);
        // A chord has one segment more than the chords crossing it, and the other family holds at
        // most MaxChords.
        EXPECT_LE(t->ChordSegments[i], 1 + MaxChords);
      }
    }
  }
  // Both floors guard the test itself: without them it would pass even if nearly all plates were
  // refused or none reached the limits.
  EXPECT_GT(segmented, 1000);
  EXPECT_GT(tooMany, 100);
}

}  // namespace
