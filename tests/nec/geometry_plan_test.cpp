// The geometry plan's segments are nec2c's: for a table of models, every
// centre, length and radius of the planned segments, expanded from the
// values the deck writes, prints as nec2c prints its own segmentation data
// (read with the program's output parser).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "compute/nec_output_parser.h"
#include "console/number_format.h"
#include "nec/card_layout.h"
#include "nec/geometry_cards.h"
#include "platform/files.h"
#include "segmentation/geometry_plan.h"
#include "segmentation/segment.h"
#include "tests/support/check_models.h"
#include "tests/support/test_models.h"
#include "tests/support/console_fixture.h"

namespace {

const float Thin = 0.001f, Thick = 0.004f;

struct PlanCase {
  const char* Name;
  std::function<void()> Build;
};

// A ten-pointed star of radii 1 and 0.55 m, in the plane z = 2.
void AddStarPlate() {
  const int n = Model.ElementCount++;
  MajorElement& e = Model.Elements[n];
  e = MajorElement();
  e.NodeCount = MaxNodes;
  for (int k = 0; k < MaxNodes; ++k) {
    const double angle = static_cast<double>(k * TwoPi / MaxNodes) + (k % 2) * 0.1;
    const double r = k % 2 ? 0.55 : 1.0;
    e.Nodes[k] = {static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle)), 2};
  }
  ASSERT_TRUE(OrderPlateNodes(e));
  ASSERT_TRUE(SegmentElement(e, Model.ChordsA[n], Model.ChordsB[n], true));
}

const PlanCase Cases[] = {
    {"dipole", [] { AddDipole(10); }},
    {"GC-tapered wire",
     [] {
       StartModel(0.3f);
       AddWire({0, 0, 1}, {0, 0, 4.1f}, Thin, Thick);
     }},
    {"stepped tapered wire under a plate side",
     [] {
       StartModel(0.3f);
       AddWire({0, 0, 1}, {1.2f, 0, 1}, Thin, Thick);
       AddPlate({{0, 0, 1}, {1.2f, 0, 1}, {1.2f, 1.2f, 1}, {0, 1.2f, 1}});
     }},
    {"square plate",
     [] {
       StartModel(0.25f);
       AddPlate({{0, 0, 0.5f}, {1, 0, 0.5f}, {1, 1, 0.5f}, {0, 1, 0.5f}});
     }},
    {"pentagon with a wire",
     [] {
       StartModel(0.2f);
       AddPlate({{0, 0, 0}, {1, 0, 0.2f}, {1.4f, 1, 0.4f}, {0.5f, 1.6f, 0.3f}, {-0.4f, 1, 0.1f}});
       AddWire({0, 0, 0}, {0, 0, -1.5f}, 0.002f, 0.002f);
     }},
    {"star plate",
     [] {
       StartModel(0.3f);
       AddStarPlate();
     }},
};

long double Separation(const Vector3& a, const Vector3& b) {
  return std::fabs(static_cast<long double>(a.x) - b.x) + std::fabs(static_cast<long double>(a.y) - b.y) +
         std::fabs(static_cast<long double>(a.z) - b.z);
}

// How far NEC may move an end of each segment: the largest separation from
// an end of another segment that lies within its joining distance.
std::vector<long double> JoiningMoves(const std::vector<PlannedSegment>& segments) {
  std::vector<long double> moves(segments.size(), 0);
  for (size_t i = 0; i < segments.size(); ++i) {
    const long double reach = 0.001L * segments[i].Length;
    for (size_t j = 0; j < segments.size(); ++j) {
      if (j == i) continue;
      for (const Vector3* end : {&segments[i].From, &segments[i].To}) {
        for (const Vector3* other : {&segments[j].From, &segments[j].To}) {
          const long double gap = Separation(*end, *other);
          if (gap <= reach) moves[i] = std::max(moves[i], gap);
        }
      }
    }
  }
  return moves;
}

// The card with its numbers as the deck writes them: coordinates to 5
// decimals, radii to 6 (the ratio ExpandCard itself takes as written).
WireCard AsWritten(WireCard card) {
  auto written = [](long double value, int decimals) { return std::stold(FormatFixed(value, decimals)); };
  for (Vector3* p : {&card.From, &card.To}) {
    p->x = static_cast<float>(written(p->x, 5));
    p->y = static_cast<float>(written(p->y, 5));
    p->z = static_cast<float>(written(p->z, 5));
  }
  card.Radius = written(card.Radius, 6);
  card.RadiusStart = static_cast<float>(written(card.RadiusStart, 6));
  card.RadiusEnd = static_cast<float>(written(card.RadiusEnd, 6));
  return card;
}

// nec2c prints its segmentation data to 4 decimals.
std::string Printed(long double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", static_cast<double>(value));
  return std::string(text) == "-0.0000" ? "0.0000" : text;
}

// The planned value prints as nec2c's does; only a value within 0.2 um of
// a rounding boundary (a half in the fifth decimal, which the 32-bit
// coordinates cannot place on either side) may print as its neighbour.
// NEC joins segment ends closer than 0.001 of the segment's length by
// moving them to their middle: a segment whose planned end lies `moved`
// from an end NEC joins it to may differ by that much.
::testing::AssertionResult PrintsAs(long double planned, double nec, long double moved = 0) {
  const std::string expected = Printed(nec);
  if (Printed(planned) == expected) return ::testing::AssertionSuccess();
  const long double printed = std::stold(expected);
  if (std::fabs(planned - printed) < 0.00005L + moved + 2e-7L) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "planned " << Printed(planned) << " ("
                                       << static_cast<double>(planned) << "), nec2c " << expected;
}

TEST(GeometryPlanTest, PlannedSegmentsAreNecsSegments) {
  TempDir dir;
  for (const PlanCase& c : Cases) {
    ResetModelStore();
    c.Build();
    const GeometryPlan plan = PlanGeometry(Model);
    Deck deck;
    deck.Layout = CommaLayout();
    WriteGeometryCards(deck, plan);
    const std::string path = dir.File("plan.nec");
    std::string error;
    ASSERT_TRUE(WriteFileReplacing(path, deck.Text + "GE0,\r\nFR0,1,0,0,100.0,\r\nEN\r\n", error));
    const EngineRun run = RunEngine(path);
    ASSERT_EQ(run.ExitStatus, 0) << c.Name << "\n" << run.Output;
    const NecResults results = ParseNecOutput(run.Output);
    ASSERT_EQ(static_cast<int32_t>(results.Segments.size()), plan.SegmentCount) << c.Name;
    ASSERT_EQ(plan.SegmentCount, SegmentTotal(Model)) << c.Name;

    std::vector<PlannedSegment> planned;
    std::vector<int> tags, numbers;
    for (const WireCard& card : plan.Cards) {
      const size_t before = planned.size();
      ExpandCard(AsWritten(card), planned);
      ASSERT_EQ(planned.size() - before, static_cast<size_t>(card.Segments)) << c.Name;
      for (int k = 0; k < card.Segments; ++k) {
        tags.push_back(card.Tag);
        numbers.push_back(card.FirstSegment + k);
      }
    }
    const std::vector<long double> moves = JoiningMoves(planned);
    int tagSegments[MaxElements] = {};
    for (size_t n = 0; n < planned.size(); ++n) {
      const SegmentGeometry& nec = results.Segments[n];
      const PlannedSegment& s = planned[n];
      const std::string where = std::string(c.Name) + ", segment " + std::to_string(n + 1);
      EXPECT_EQ(nec.Tag, tags[n]) << where;
      EXPECT_EQ(numbers[n], ++tagSegments[tags[n]]) << where;
      const long double moved = moves[n];
      // Only the written digits part joined ends: never more than their rounding.
      EXPECT_LT(moved, 3e-5L) << where;
      EXPECT_TRUE(PrintsAs(s.Centre.x, nec.X, moved / 2)) << where;
      EXPECT_TRUE(PrintsAs(s.Centre.y, nec.Y, moved / 2)) << where;
      EXPECT_TRUE(PrintsAs(s.Centre.z, nec.Z, moved / 2)) << where;
      EXPECT_TRUE(PrintsAs(s.Length, nec.Length, moved)) << where;
      EXPECT_TRUE(PrintsAs(s.Radius, nec.Radius)) << where;
    }
    for (int tag = 0; tag < Model.ElementCount; ++tag) {
      EXPECT_EQ(TagSegmentCount(plan, tag), tagSegments[tag]) << c.Name << ", tag " << tag;
    }
  }
}

}  // namespace
