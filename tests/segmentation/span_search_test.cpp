// The distinct span list found through midpoint cells is the list the
// plain scan over all earlier spans gives.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "segmentation/count.h"
#include "segmentation/geometry.h"
#include "tests/support/star_model.h"

namespace {

using Spans = std::vector<std::pair<int, int>>;

// The list as a scan of every span against every listed span of an earlier
// element builds it.
Spans ScannedSpanList() {
  Spans listed;
  for (int i = 0; i < Model.ElementCount; ++i) {
    const size_t earlier = listed.size();
    for (int j = 0; j <= LastSpanIndex(Model.Elements[i].NodeCount); ++j) {
      bool found = false;
      for (size_t k = 0; k < earlier && !found; ++k) {
        found = SameSpan(Model, i, j, {static_cast<uint8_t>(listed[k].first), static_cast<uint8_t>(listed[k].second)});
      }
      if (!found) listed.push_back({i, j});
    }
  }
  return listed;
}

Spans BuiltSpanList() {
  const SpanList list = BuildSpanList(Model);
  Spans listed;
  for (int k = 0; k < list.Count; ++k) listed.push_back({list[k].Element, list[k].Span});
  return listed;
}

// Elements whose nodes stand on a small lattice, so that many spans are
// shared, each node moved by up to `jitter` tolerances (0.001 nominal
// lengths) so that some pairs fall just inside and just outside it.
void BuildLatticeModel(std::mt19937& random, float nominal, float spacing, float jitter, float offset) {
  ResetModelStore();
  Model.NominalSegmentLength = nominal;
  std::uniform_int_distribution<int> lattice(0, 3), nodes(2, MaxNodes), moved(0, 3);
  std::uniform_real_distribution<float> shift(-jitter, jitter);
  const float tolerance = 0.001f * nominal;
  const int elements = std::uniform_int_distribution<int>(1, MaxElements)(random);
  for (int i = 0; i < elements; ++i) {
    MajorElement& e = Model.Elements[i];
    e.NodeCount = static_cast<int16_t>(nodes(random));
    for (int k = 0; k < e.NodeCount; ++k) {
      auto at = [&] { return spacing * static_cast<float>(lattice(random)); };
      e.Nodes[k].x = offset + at();
      e.Nodes[k].y = offset + at();
      e.Nodes[k].z = at();
      if (moved(random) == 0) {
        e.Nodes[k].x += shift(random) * tolerance;
        e.Nodes[k].y += shift(random) * tolerance;
      }
    }
    ComputeSpans(e);
  }
  Model.ElementCount = static_cast<int16_t>(elements);
}

TEST(SpanSearchTest, SameListAsTheScanOnRandomLatticeModels) {
  std::mt19937 random(17);
  struct Case {
    float nominal, spacing, jitter, offset;
  } cases[] = {
      {0.3f, 1.0f, 1.5f, 0},       // shared spans, ends near the tolerance
      {0.3f, 0.0003f, 3.0f, 0},    // a lattice finer than a cell's neighbourhood
      {0.05f, 2.0f, 1.2f, -7.0f},  // negative coordinates, cells across zero
      {0.3f, 1.0f, 1.5f, 3e9f},    // too far out for cells: the plain scan
      {0.0f, 1.0f, 0.0f, 0},       // no tolerance: nothing is shared
  };
  for (const Case& c : cases) {
    for (int round = 0; round < 40; ++round) {
      BuildLatticeModel(random, c.nominal, c.spacing, c.jitter, c.offset);
      ASSERT_EQ(BuiltSpanList(), ScannedSpanList()) << c.spacing << " " << c.offset << " round " << round;
    }
  }
}

TEST(SpanSearchTest, SameListAndTotalOnTheStarPlateModel) {
  BuildStarPlateModel();
  // Every plate copied onto the next in place of its own side: half the
  // spans of the model are then shared.
  for (int i = 1; i < Model.ElementCount; i += 2) {
    for (int k = 0; k < 3; ++k) Model.Elements[i].Nodes[k] = Model.Elements[i - 1].Nodes[k];
    ComputeSpans(Model.Elements[i]);
  }
  const Spans scanned = ScannedSpanList();
  EXPECT_EQ(BuiltSpanList(), scanned);
  EXPECT_LT(scanned.size(), static_cast<size_t>(MaxElements * MaxNodes));
}

}  // namespace
