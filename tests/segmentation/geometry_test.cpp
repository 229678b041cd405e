/*
 * Checks the vector, crossing and plate computations that segmentation rests on, mostly by tables
 * of cases with results worked out by hand. Where a function allows a tolerance, the cases lie
 * close on both sides of it, so a changed threshold fails a test. The quick crossing tests are
 * instead held against the extended one on random pairs placed around its limits. Subdivisions and
 * point matching depend on the nominal length in the global Model, which is set before each test
 * and changed by some.
 */
#include "segmentation/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "tests/support/plate_fixtures.h"

namespace {

class GeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetModelStore();
    Model.NominalSegmentLength = 0.3f;
  }
};

const Real Pi = std::acos(-1.0L);
// acos(0.99999): the shrunk cosine of a straight line.
const Real StraightShrink = std::acos(0.99999L);

// The angle is taken at the middle point b. Its cosine is multiplied by 0.99999, which keeps it
// off 1 and -1: a straight line gives Pi - 0.004472 instead of Pi. The last case, 45 degrees,
// shows that other cosines are shrunk as well.
TEST_F(GeometryTest, AngleAtKeepsTheCosineInsideTheOpenRange) {
  struct Case {
    Vector3 a, b, c;
    Real expected;
  } cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, Pi - StraightShrink},  // b between a and c
      {{0, 0, 0}, {1, 0, 0}, {0.5f, 0, 0}, StraightShrink},    // c on a's side
      {{1, 0, 0}, {0, 0, 0}, {0, 3, 0}, HalfPi},
      {{1, 1, 0}, {0, 0, 0}, {0, 2, 0}, std::acos(0.99999L * std::sqrt(0.5L))},
  };
  for (const Case& c : cases) EXPECT_NEAR(static_cast<double>(AngleAt(c.a, c.b, c.c)), static_cast<double>(c.expected), 1e-6);
  // For a small angle 1 - cos is about half its square, so the angle is near sqrt(2 * 0.00001) =
  // 0.004472.
  EXPECT_NEAR(static_cast<double>(StraightShrink), 0.004472, 5e-7);
}

TEST_F(GeometryTest, AngleAtWithACoincidentPairIsFinite) {
  // With a equal to b one arm has no length and the cosine would be 0 / 0. Only a finite result is
  // asked for, not a particular angle.
  const Real a = AngleAt({1, 0, 0}, {1, 0, 0}, {2, 5, 0});
  EXPECT_TRUE(std::isfinite(a));
}

TEST_F(GeometryTest, SegmentsCross) {
  struct Case {
    const char* what;
    Vector3 p1, p2, q1, q2;
    bool cross;
  } cases[] = {
      {"diagonals of a unit square", {0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}, true},
      {"T-junction at the midpoint", {0, 0, 0}, {1, 0, 0}, {0.5f, 0, 0}, {0.5f, 1, 0}, false},
      {"shared end point", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, false},
      {"crossing beyond the second's end", {0, 0, 0}, {1, 0, 0}, {0.5f, 0.1f, 0}, {0.5f, 1, 0}, false},
      {"crossing beyond the first's end", {0, 0, 0}, {1, 0, 0}, {1.5f, -1, 0}, {1.5f, 1, 0}, false},
      {"inside the end margin", {0, 0, 0}, {1, 0, 0}, {0.00005f, -1, 0}, {0.00005f, 1, 0}, false},
      {"just beyond the end margin", {0, 0, 0}, {1, 0, 0}, {0.0002f, -1, 0}, {0.0002f, 1, 0}, true},
      {"parallel", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, false},
      {"zero-length second segment", {0, 0, 0}, {1, 0, 0}, {0.5f, 0, 0}, {0.5f, 0, 0}, false},
      {"skew lines, common perpendicular inside", {0, 0, 0}, {1, 0, 0}, {0.5f, -1, 1}, {0.5f, 1, 1}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(SegmentsCross(c.p1, c.p2, c.q1, c.q2), c.cross) << c.what;
}

// The quick crossing test must answer exactly as the extended one, also for
// pairs that meet right at the end margins or are nearly parallel.
TEST_F(GeometryTest, QuickCrossingTestAgreesWithTheExtendedOne) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1, 1);
  auto point = [&] { return Vector3{unit(random), unit(random), unit(random)}; };
  // The result is rounded to the coordinates of a Vector3, so the smallest offsets may vanish; the
  // pairs then lie at the margin as nearly as floats allow, and all the tests get the same rounded
  // points.
  auto along = [](const Vector3& a, const Vector3& b, long double t) {
    Vector3 d, out;
    Subtract(b, a, d);
    PointAlong(a, d, t, out);
    return out;
  };
  // A positive offset moves the meeting point inwards from the margin and a negative one towards
  // the end of p, whichever end the round uses. The last, 0.3, lies well inside, at 0.3001 or
  // 0.6999.
  const long double offsets[] = {0, 1e-12L, -1e-12L, 1e-9L, -1e-9L, 1e-7L, -1e-7L, 1e-5L, -1e-5L, 0.3L};
  int pairs = 0, crossing = 0;
  for (int round = 0; round < 20000; ++round) {
    const Vector3 p1 = point(), p2 = point();
    std::vector<std::pair<Vector3, Vector3>> partners;
    partners.push_back({point(), point()});
    // Through the point at parameter 0.0001 + offset (or 0.9999 - offset) of p.
    for (long double offset : offsets) {
      const long double at = round % 2 ? 0.0001L + offset : 0.9999L - offset;
      const Vector3 meet = along(p1, p2, at);
      const Vector3 d = point();
      Vector3 q1, q2;
      PointAlong(meet, d, -0.5L, q1);
      // The meeting point is the middle of q, so only the margin of p is in question.
      PointAlong(meet, d, 0.5L, q2);
      partners.push_back({q1, q2});
      // The same point met at the margin of q instead.
      PointAlong(meet, d, -at, q1);
      // Here q reaches the meeting point at its own parameter `at`, since q1 + at * d = meet.
      PointAlong(meet, d, 1 - at, q2);
      partners.push_back({q1, q2});
      // Starting right beside p1, so that p1 - q1 is short and the error
      // bounds of the quick test are at their smallest.
      PointAlong(p1, d, 3e-4L, q1);
      Vector3 towardsMeet;
      Subtract(meet, q1, towardsMeet);
      // Twice the way to the meeting point puts it in the middle of q again.
      PointAlong(q1, towardsMeet, 2.0L, q2);
      partners.push_back({q1, q2});
    }
    // Nearly parallel, around the parallel threshold.
    for (float tilt : {1e-7f, 1e-6f, 1.0001e-6f, 1e-5f}) {
      // The partner follows p from 0.3 to 0.7 of its length, with only the x of its far end moved
      // by the tilt.
      partners.push_back({along(p1, p2, 0.3L), {along(p1, p2, 0.7L).x + tilt, along(p1, p2, 0.7L).y, along(p1, p2, 0.7L).z}});
    }
    partners.push_back({p2, point()});  // a shared end
    const CrossingLine p = MakeCrossingLine(p1, p2);
    // The partners as one group with p, as a plate's two chord families.
    std::vector<CrossingLine> group;
    for (const auto& [q1, q2] : partners) group.push_back(MakeCrossingLine(q1, q2));
    // The bounds are taken over p and all its partners before any pair is tested, because
    // LinesCrossInGroup gets one set of bounds for the whole group.
    const CrossingGroupBounds bounds = BoundsOfGroup(&p, 1, group.data(), static_cast<int>(group.size()));
    for (const auto& [q1, q2] : partners) {
      const CrossingLine q = MakeCrossingLine(q1, q2);
      const bool quick = LinesCross(p, q);
      // LinesCrossExtended is the reference; the single, point-based and grouped tests must all
      // give its answer, on 36 pairs a round.
      ASSERT_EQ(quick, LinesCrossExtended(p, q)) << round;
      ASSERT_EQ(quick, SegmentsCross(p1, p2, q1, q2));
      ASSERT_EQ(quick, LinesCrossInGroup(p, q, bounds)) << round;
      ++pairs;
      crossing += quick;
    }
  }
  // Between a tenth and nine tenths of the pairs must cross, or the agreement would say little
  // about one of the two answers.
  EXPECT_GT(crossing, pairs / 10);
  EXPECT_LT(crossing, pairs * 9 / 10);
}

TEST_F(GeometryTest, ComputeSubdivisionsAtPointThreeMetres) {
  // The length is divided by 0.3 and rounded up, but a hair above a whole number is forgiven:
  // 0.900002 / 0.3 = 3.000007 stays 3, while 0.90001 / 0.3 = 3.00003 becomes 4. A span of no
  // length gets 0, and 76.5 m gives 255, the most that fits.
  struct Case {
    float length;
    int subdivisions;
  } cases[] = {
      {1.0f, 4}, {0.9f, 3}, {0.90001f, 4}, {0.900002f, 3}, {0.31f, 2}, {0.0f, 0}, {76.5f, 255},
  };
  for (const Case& c : cases) {
    MajorElement e = MakeElement({{0, 0, 0}, {0, 0, c.length}});
    ComputeSpans(e);
    EXPECT_TRUE(ComputeSubdivisions(e)) << c.length;
    EXPECT_EQ(e.Subdivisions[0], c.subdivisions) << c.length;
  }
}

TEST_F(GeometryTest, ComputeSubdivisionsNeverWrapsTheEightBitCount) {
  // 100 m needs 334 subdivisions, 76.6 m needs 256.
  for (float length : {100.0f, 76.6f}) {
    MajorElement e = MakeElement({{0, 0, 0}, {length, 0, 0}});
    ComputeSpans(e);
    EXPECT_FALSE(ComputeSubdivisions(e)) << length;
    // Cut to eight bits, 334 would read 78 and 256 would read 0. The call reports failure and
    // leaves the count at its maximum instead.
    EXPECT_EQ(e.Subdivisions[0], MaxSubdivisions) << length;
  }
}

TEST_F(GeometryTest, ComputeSubdivisionsWithoutANominalLengthDividesNothing) {
  Model.NominalSegmentLength = 0;
  // The repeated node makes span 1 zero long. It gets 0 subdivisions even without a nominal
  // length, while span 0, which has a length, ends at the maximum and makes the call fail.
  MajorElement e = MakeElement({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}});
  ComputeSpans(e);
  EXPECT_FALSE(ComputeSubdivisions(e));
  EXPECT_EQ(e.Subdivisions[1], 0);
  EXPECT_EQ(e.Subdivisions[0], MaxSubdivisions);
}

TEST_F(GeometryTest, SamePointScalesWithTheNominalLength) {
  struct Case {
    float nominal, apart;
    bool same;
  } cases[] = {{0.3f, 0.0002f, true}, {0.3f, 0.0003f, false}, {3.0f, 0.002f, true}, {3.0f, 0.004f, false}};
  for (const Case& c : cases) {
    Model.NominalSegmentLength = c.nominal;
    EXPECT_EQ(SamePoint({1, 2, 0}, {1, 2, c.apart}), c.same) << c.nominal << " " << c.apart;
  }
}

// The line has no ends: the point at x = -3 is measured to the line's extension. In the third case
// the nearest point is (0.5, 0.5, 0), which gives sqrt(0.25 + 0.25 + 1).
TEST_F(GeometryTest, DistanceToLine) {
  struct Case {
    Vector3 p, a, b;
    Real distance, tolerance;
  } cases[] = {
      {{5, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0, 1e-6L},
      {{-3, 2, 0}, {0, 0, 0}, {1, 0, 0}, 2, 1e-6L},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, std::sqrt(1.5L), 1e-6L},
      // On a slanted line only the rounding of the 32-bit direction is left,
      // magnified by the square root.
      {{1, 1, 0}, {0, 0, 0}, {2, 2, 0}, 0, 1e-3L},
      {{3, 4, 0}, {0, 0, 0}, {0, 0, 0}, 5, 1e-6L},  // no line: the distance from a
  };
  for (const Case& c : cases) EXPECT_NEAR(static_cast<double>(DistanceToLine(c.p, c.a, c.b)), static_cast<double>(c.distance), static_cast<double>(c.tolerance));
}

TEST_F(GeometryTest, PolarAngleStaysJustBelowTheAxis) {
  // The centroid is the origin and node 0 lies on the x axis, so angles count from x.
  MajorElement e = MakeElement({{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}});
  ASSERT_TRUE(ComputePlateAxes(e));
  struct Case {
    Real angle, expected;
  } cases[] = {{-0.00005L, -0.00005L}, {-0.001L, TwoPi - 0.001L}, {0, 0}, {HalfPi, HalfPi}, {3, 3}};
  for (const Case& c : cases) {
    const Vector3 p{static_cast<float>(2 * std::cos(c.angle)), static_cast<float>(2 * std::sin(c.angle)), 0};
    EXPECT_NEAR(static_cast<double>(PolarAngle(e, NodeCentroidOf(e), p)), static_cast<double>(c.expected), 1e-6) << c.angle;
  }
}

TEST_F(GeometryTest, ComputePlateAxes) {
  struct Case {
    const char* what;
    MajorElement e;
    bool ok;
  } cases[] = {
      {"square", MakeElement({{2, 0, 5}, {0, 2, 5}, {-2, 0, 5}, {0, -2, 5}}), true},
      {"slender rectangle, every corner within 5.7 degrees of the AxisU line",
       MakeElement({{-5, -0.25f, 0}, {5, -0.25f, 0}, {5, 0.25f, 0}, {-5, 0.25f, 0}}), true},
      {"tilted triangle", MakeElement({{0, 0, 0}, {1, 0, 1}, {0, 1, 1}}), true},
      {"nodes on one line", MakeElement({{0, 0, 0}, {1, 1, 1}, {3, 3, 3}, {2, 2, 2}}), false},
      {"node 0 at the centroid", MakeElement({{0, 0, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}}),
       false},
  };
  for (Case& c : cases) {
    ASSERT_EQ(ComputePlateAxes(c.e), c.ok) << c.what;
    // For a refused plate only the result is checked. Nodes on one line span no plane, and a node
    // 0 at the centroid gives AxisU no direction.
    if (!c.ok) continue;
    const MajorElement& e = c.e;
    Vector3 towardsNode0;
    Subtract(e.Nodes[0], NodeCentroidOf(e), towardsNode0);
    EXPECT_NEAR(static_cast<double>(Length(e.Plate.AxisU)), 1, 1e-6) << c.what;
    EXPECT_NEAR(static_cast<double>(Length(e.Plate.AxisV)), 1, 1e-6) << c.what;
    EXPECT_NEAR(static_cast<double>(Dot(e.Plate.AxisU, e.Plate.AxisV)), 0, 1e-6) << c.what;
    // For a unit vector this product equals the full length only if both point the same way, so
    // AxisU runs from the centroid towards node 0.
    EXPECT_NEAR(static_cast<double>(Dot(e.Plate.AxisU, towardsNode0)), static_cast<double>(Length(towardsNode0)), 1e-6) << c.what;
    // Every node lies in the plane of the two axes through the centroid.
    Vector3 normal;
    Cross(e.Plate.AxisU, e.Plate.AxisV, normal);
    for (int i = 0; i < e.NodeCount; ++i) EXPECT_NEAR(static_cast<double>(PlaneCoordinate(e.Nodes[i], NodeCentroidOf(e), normal)), 0, 1e-5) << c.what;
  }
}

TEST_F(GeometryTest, ComputeSpansClosesThePolygonAndWireHasOneSpan) {
  MajorElement plate = MakeElement({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}});
  ComputeSpans(plate);
  // The last span leads from node 2 back to node 0: (0 - 1, 0 - 2) = (-1, -2).
  const Vector3 closing = plate.Spans[2];
  EXPECT_EQ(closing.x, -1);
  EXPECT_EQ(closing.y, -2);
  MajorElement wire = MakeElement({{0, 0, 0}, {0, 3, 0}});
  // A marker in the second slot: a wire has one span, so ComputeSpans must leave this value as it
  // is.
  wire.Spans[1] = {7, 7, 7};
  ComputeSpans(wire);
  EXPECT_EQ(wire.Spans[0].y, 3);
  EXPECT_EQ(wire.Spans[1].x, 7);
}

}  // namespace
