// Segmentation by the fast tests (grazing angles read from their cosines,
// crossings estimated in double) gives, bit for bit, what the extended
// computations give: the same nodes, corner, subdivisions, chords and
// segment counts, and the same totals.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "segmentation/count.h"
#include "segmentation/geometry.h"
#include "tests/support/plate_fixtures.h"
#include "tests/support/star_model.h"

namespace {

// All that one segmentation yields: its result, the element as changed by it, and the two chord
// tables.
struct Outcome {
  bool Ok = false;
  SegmentFailure Failure = SegmentFailure::None;
  MajorElement Element;
  ChordTable A, B;
};

// Segments a copy of e, so both arithmetics start from the same element, and takes a new
// workspace, so nothing carries over from one run to the next.
Outcome SegmentWith(SegmentArithmetic arithmetic, const MajorElement& e, bool chooseCorner) {
  Outcome out;
  out.Element = e;
  BoundaryPoints workspace;
  workspace.Arithmetic = arithmetic;
  out.Ok = SegmentElement(out.Element, out.A, out.B, chooseCorner, workspace, &out.Failure);
  return out;
}

// Stricter than comparing floats with ==: 0 and -0 differ here, and a NaN equals another with the
// same bits.
bool SameBytes(const void* a, const void* b, size_t size) { return std::memcmp(a, b, size) == 0; }

// Compares entries 1 to ChordCount only; what lies beyond them in the tables does not count as a
// difference.
bool SameTables(const ChordTable& x, const ChordTable& y) {
  if (x.ChordCount != y.ChordCount) return false;
  for (int k = 1; k <= x.ChordCount; ++k) {
    if (x.ChordSegments[k] != y.ChordSegments[k] || !SameBytes(&x.ChordStart[k], &y.ChordStart[k], 2) ||
        !SameBytes(&x.ChordEnd[k], &y.ChordEnd[k], 2)) {
      return false;
    }
  }
  return true;
}

// Empty when both arithmetics agree, else what differs.
std::string Difference(const MajorElement& e, bool chooseCorner) {
  const Outcome fast = SegmentWith(SegmentArithmetic::Fast, e, chooseCorner);
  const Outcome extended = SegmentWith(SegmentArithmetic::Extended, e, chooseCorner);
  if (fast.Ok != extended.Ok || fast.Failure != extended.Failure) return "result";
  const MajorElement& f = fast.Element;
  const MajorElement& x = extended.Element;
  // The whole arrays are compared, unused slots included; both outcomes began as copies of one
  // element, so a stray write shows up as well.
  if (f.StartCorner != x.StartCorner || !SameBytes(f.Nodes, x.Nodes, sizeof f.Nodes) ||
      !SameBytes(f.Subdivisions, x.Subdivisions, sizeof f.Subdivisions)) {
    return "element";
  }
  // When both fail alike, the nodes and subdivisions must still agree, but the chord tables are
  // not compared.
  if (!fast.Ok) return "";
  if (!SameTables(fast.A, extended.A)) return "family A";
  if (!SameTables(fast.B, extended.B)) return "family B";
  return "";
}

TEST(FastArithmeticTest, SameSegmentationOnATableOfPlates) {
  const struct {
    const char* name;
    MajorElement plate;
    float nominal;
  } cases[] = {
      {"rectangle", Rectangle(2, 1), 0.3f},
      {"long slender", Rectangle(9, 0.35f), 0.3f},
      {"right triangle", MakeElement({{0, 0, 0}, {3, 0, 0}, {0, 2, 0}}), 0.25f},
      {"sharp triangle", MakeElement({{0, 0, 0}, {6, 0, 0}, {6, 0.4f, 0.1f}}), 0.2f},
      {"kite", MakeElement({{0, 0, 0}, {2, -0.5f, 0}, {5, 0, 0}, {2, 0.5f, 0}}), 0.1f},
      {"tilted pentagon", MakeElement({{0, 0, 0}, {1, 0, 0.2f}, {1.4f, 1, 0.4f}, {0.5f, 1.6f, 0.3f}, {-0.4f, 1, 0.1f}}), 0.07f},
  };
  for (const auto& c : cases) {
    ResetModelStore();
    Model.NominalSegmentLength = c.nominal;
    MajorElement e = c.plate;
    OrderPlateNodes(e);
    // Each plate is tried with its corner chosen by the segmentation and with the corner it
    // already has.
    for (bool choose : {true, false}) EXPECT_EQ(Difference(e, choose), "") << c.name;
  }
  BuildStarPlateModel();
  for (int i = 0; i < Model.ElementCount; ++i) ASSERT_EQ(Difference(Model.Elements[i], false), "") << "star " << i;
}

// Random polygons, ordered or not, flat or tilted, some with sharp corners
// where chords graze the boundary.
TEST(FastArithmeticTest, SameSegmentationOnRandomPlates) {
  // The fixed seed gives the same plates on every run with the same standard library, so a
  // reported round can be repeated.
  std::mt19937 random(17);
  std::uniform_real_distribution<float> coordinate(-3, 3), unit(0, 1);
  std::uniform_int_distribution<int> nodeCount(3, 10);
  const float lengths[] = {0.1f, 0.3f, 0.05f, 0.8f};
  int segmented = 0;
  // The variations have periods 4, 3, 5 and 2 and so mix. Only round % 4 == 3 leaves the nodes
  // unordered; such rounds use 0.8 m and, being odd, keep the corner drawn for them.
  for (int round = 0; round < 3000; ++round) {
    ResetModelStore();
    Model.NominalSegmentLength = lengths[round % 4];
    MajorElement e;
    e.NodeCount = static_cast<int16_t>(nodeCount(random));
    // Every third round turns the plate about the x axis by up to 1 radian; the sine and cosine
    // below keep it flat.
    const float tilt = round % 3 == 0 ? unit(random) : 0;
    for (int i = 0; i < e.NodeCount; ++i) {
      float x = coordinate(random), y = coordinate(random);
      if (round % 5 == 0) y *= 0.1f;  // slender: grazing chords
      e.Nodes[i] = {x, y * std::cos(tilt), y * std::sin(tilt)};
    }
    e.StartCorner = static_cast<int16_t>(random() % e.NodeCount);
    if (round % 4 != 3) OrderPlateNodes(e);
    const std::string difference = Difference(e, round % 2 == 0);
    ASSERT_EQ(difference, "") << "round " << round;
    segmented += SegmentWith(SegmentArithmetic::Fast, e, true).Ok;
  }
  // Two equal failures also count as agreement, so a good share of the 3000 plates must really be
  // segmented.
  EXPECT_GT(segmented, 1000);
}

// The star model's total, segmented by either arithmetic.
TEST(FastArithmeticTest, SameTotalOfTheStarPlateModel) {
  int32_t totals[2] = {};
  for (SegmentArithmetic arithmetic : {SegmentArithmetic::Fast, SegmentArithmetic::Extended}) {
    // Segmenting changes the elements in place, so the model is built anew for each arithmetic.
    // Unlike in SegmentWith, one workspace then serves all its plates in turn.
    BuildStarPlateModel();
    BoundaryPoints workspace;
    workspace.Arithmetic = arithmetic;
    for (int i = 0; i < Model.ElementCount; ++i) {
      ASSERT_TRUE(SegmentElement(Model.Elements[i], Model.ChordsA[i], Model.ChordsB[i], false, workspace));
    }
    // Index 1 holds the fast total, index 0 the extended one.
    totals[arithmetic == SegmentArithmetic::Fast] = SegmentTotal(Model);
  }
  EXPECT_EQ(totals[0], totals[1]);
  // The fixed figure catches a change that shifts both arithmetics alike, which the comparison
  // above would miss.
  EXPECT_EQ(totals[0], 265760);
}

}  // namespace
