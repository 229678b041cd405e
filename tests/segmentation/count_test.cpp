/*
 * Checks which spans a model lists and how many segments it totals when elements share a side or
 * lie on one another. The tests fill the global Model through Add, which segments an element in
 * place, so subdivisions and chord tables exist before SegmentTotal or BuildSpanList reads them.
 * Expected totals are built from those stored counts, and the listed pairs are compared in order.
 * After a reset of the store within a test the nominal length is set again before anything is
 * added.
 */
#include "segmentation/count.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "segmentation/geometry.h"
#include "segmentation/segment.h"
#include "tests/support/plate_fixtures.h"
#include "tests/support/console_fixture.h"

namespace {

class CountTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    // At 0.3 m a side of 1 m gets 4 subdivisions and a wire of 2.1 m gets 7.
    Model.NominalSegmentLength = 0.3f;
  }
  // Returns the index even when the segmentation fails: the failure is reported, but the test goes
  // on.
  int Add(const MajorElement& e) {
    const int i = AddToModel(e);
    EXPECT_TRUE(SegmentElement(Model.Elements[i], Model.ChordsA[i], Model.ChordsB[i], true));
    return i;
  }
  int ChordSegmentsOf(int i) const {
    int sum = 0;
    for (const ChordTable* t : {&Model.ChordsA[i], &Model.ChordsB[i]}) {
      // Chords are numbered from 1 to ChordCount inclusive; entry 0 is not part of the sum.
      for (int k = 1; k <= t->ChordCount; ++k) sum += t->ChordSegments[k];
    }
    return sum;
  }
  static std::vector<std::pair<int, int>> Listed() {
    const SpanList list = BuildSpanList(Model);
    std::vector<std::pair<int, int>> listed;
    for (int k = 0; k < list.Count; ++k) listed.push_back({list[k].Element, list[k].Span});
    return listed;
  }
  // The span of element i whose ends are the nodes at p and q.
  static int SpanBetween(int i, Vector3 p, Vector3 q) {
    const MajorElement& e = Model.Elements[i];
    // Span s runs from node s to the next node; the modulo leads the last span of a plate back to
    // node 0.
    for (int s = 0; s < SpanCount(e.NodeCount); ++s) {
      const Vector3& from = e.Nodes[s];
      const Vector3& to = e.Nodes[(s + 1) % e.NodeCount];
      // The comparison is exact, so p and q must be the very floats the element was built from.
      auto same = [](const Vector3& x, const Vector3& y) { return x.x == y.x && x.y == y.y && x.z == y.z; };
      if ((same(from, p) && same(to, q)) || (same(from, q) && same(to, p))) return s;
    }
    return -1;
  }
};

using Spans = std::vector<std::pair<int, int>>;

MajorElement Square(float x0, float y0) {
  return MakeElement({{x0, y0, 0}, {x0 + 1, y0, 0}, {x0 + 1, y0 + 1, 0}, {x0, y0 + 1, 0}});
}

TEST_F(CountTest, OneWireOfSevenSubdivisions) {
  Add(MakeElement({{0, 0, 0}, {0, 0, 2.1f}}));
  ASSERT_EQ(Model.Elements[0].Subdivisions[0], 7);
  EXPECT_EQ(SegmentTotal(Model), 7);
  EXPECT_EQ(Listed(), (Spans{{0, 0}}));
}

TEST_F(CountTest, WireEnteredTwiceIsCountedOnceInEitherDirection) {
  // The second wire adds nothing in either direction: the total stays 7, not 14, and only element
  // 0 is listed.
  for (bool reversed : {false, true}) {
    ResetModelStore();
    Model.NominalSegmentLength = 0.3f;
    Add(MakeElement({{0, 0, 0}, {0, 0, 2.1f}}));
    Add(reversed ? MakeElement({{0, 0, 2.1f}, {0, 0, 0}}) : MakeElement({{0, 0, 0}, {0, 0, 2.1f}}));
    EXPECT_EQ(SegmentTotal(Model), 7) << reversed;
    EXPECT_EQ(Listed(), (Spans{{0, 0}})) << reversed;
  }
}

TEST_F(CountTest, SharedPlateSideIsListedOnceUnderTheLowerElement) {
  Add(Square(0, 0));
  Add(Square(1, 0));
  // The side x = 1 is looked up by its ends, so the test does not rely on the span number it has
  // after segmentation.
  const int shared = SpanBetween(1, {1, 0, 0}, {1, 1, 0});
  ASSERT_GE(shared, 0);
  const int total = SegmentTotal(Model);
  Spans expected;
  for (int s = 0; s < 4; ++s) expected.push_back({0, s});
  for (int s = 0; s < 4; ++s) {
    if (s != shared) expected.push_back({1, s});
  }
  EXPECT_EQ(Listed(), expected);
  int spans = 0;
  for (int i = 0; i < 2; ++i) {
    for (int s = 0; s < 4; ++s) spans += Model.Elements[i].Subdivisions[s];
  }
  // The shared side is in the sum over all eight sides twice, so one copy is taken off; the chords
  // of both plates count in full.
  EXPECT_EQ(total, spans - Model.Elements[1].Subdivisions[shared] + ChordSegmentsOf(0) + ChordSegmentsOf(1));
}

TEST_F(CountTest, WireOnAPlateSideStandsForItOrIsStoodFor) {
  // Plate first: the wire along its side is not listed.
  Add(Square(0, 0));
  // The wire runs against the direction in which Square enters this side, so the match must hold
  // for swapped ends too.
  Add(MakeElement({{1, 1, 0}, {1, 0, 0}}));
  const int plateOnly = SegmentTotal(Model);
  const SpanList plateFirst = BuildSpanList(Model);
  EXPECT_EQ(plateFirst.Count, 4);
  for (int k = 0; k < plateFirst.Count; ++k) EXPECT_EQ(plateFirst[k].Element, 0);

  // Wire first: the plate side on it is not listed, the wire's entry stands for it.
  ResetModelStore();
  Model.NominalSegmentLength = 0.3f;
  Add(MakeElement({{1, 0, 0}, {1, 1, 0}}));
  Add(Square(0, 0));
  const int onWire = SpanBetween(1, {1, 0, 0}, {1, 1, 0});
  // The order of entry decides which element is listed for the common span, not how many segments
  // there are.
  EXPECT_EQ(SegmentTotal(Model), plateOnly);
  Spans expected{{0, 0}};
  for (int s = 0; s < 4; ++s) {
    if (s != onWire) expected.push_back({1, s});
  }
  EXPECT_EQ(Listed(), expected);
}

TEST_F(CountTest, SpansOfDifferentLengthNeverMatch) {
  Add(MakeElement({{0, 0, 0}, {0, 0, 1}}));
  Add(MakeElement({{0, 0, 0}, {0, 0, 1.01f}}));
  // Both ends within 0.0003 m of element 0's, but 0.0005 m longer.
  Add(MakeElement({{0, 0, -0.00025f}, {0, 0, 1.00025f}}));
  // Both ends within 0.0003 m and of the same length: the same span.
  Add(MakeElement({{0, 0, 0.0001f}, {0, 0, 1.0001f}}));
  // Element 3 is missing because it matches element 0; elements 1 and 2, 1.01 m and 1.0005 m long,
  // each keep their entry.
  EXPECT_EQ(Listed(), (Spans{{0, 0}, {1, 0}, {2, 0}}));
}

TEST_F(CountTest, RepeatedSpansWithinOneElementAreAllKept) {
  Add(MakeElement({{5, 5, 5}, {6, 5, 5}}));
  // An unsegmented record whose four spans run back and forth on one line.
  MajorElement folded = MakeElement({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}});
  // This record bypasses Add and its segmentation, so its spans have to be computed here.
  ComputeSpans(folded);
  AddToModel(folded);
  // All four spans of element 1 join the same two points, yet each is listed: a match drops a span
  // only against another element.
  EXPECT_EQ(Listed(), (Spans{{0, 0}, {1, 0}, {1, 1}, {1, 2}, {1, 3}}));
}

TEST_F(CountTest, FullModelListsEverySpan) {
  Model.NominalSegmentLength = 0.5f;
  int spans = 0;
  for (int i = 0; i < MaxElements; ++i) {
    MajorElement decagon;
    decagon.NodeCount = MaxNodes;
    for (int k = 0; k < MaxNodes; ++k) {
      const double angle = k * 2 * 3.14159265358979 / MaxNodes;
      // Each plate lies at its own height, 1 m from the next, so no two plates have a side in
      // common and nothing may be dropped.
      decagon.Nodes[k] = {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)),
                          static_cast<float>(i)};
    }
    Add(decagon);
    for (int s = 0; s < MaxNodes; ++s) spans += Model.Elements[i].Subdivisions[s];
  }
  int chords = 0;
  for (int i = 0; i < MaxElements; ++i) chords += ChordSegmentsOf(i);
  EXPECT_EQ(SegmentTotal(Model), spans + chords);
  const SpanList list = BuildSpanList(Model);
  // This is the longest list a model can give, so it also shows that the list has room for a full
  // model.
  EXPECT_EQ(list.Count, MaxElements * MaxNodes);
  EXPECT_EQ(list[MaxElements * MaxNodes - 1].Element, MaxElements - 1);
}

}  // namespace
