// The checks' fast forms (radix-sorted grids, cursors over neighbour cells,
// ends that share a place joined before the grid, pairs settled by a bound
// in double, the work split between threads) give finding for finding what
// the plain forms give, on the benchmark models and on wires placed about
// the tolerance apart, however the work is split.
#include <gtest/gtest.h>

#include <random>

#include "checks/checks.h"
#include "segmentation/geometry_plan.h"
#include "tests/support/check_models.h"
#include "tests/support/curtain_model.h"
#include "tests/support/test_models.h"
#include "tests/support/star_model.h"

namespace {

// The number of findings, the same finding for finding in both.
size_t ExpectSameAs(const Findings& reference, const Findings& fast, const std::string& what) {
  EXPECT_EQ(fast.Errors, reference.Errors) << what;
  EXPECT_EQ(fast.Warnings, reference.Warnings) << what;
  EXPECT_EQ(fast.Notes, reference.Notes) << what;
  EXPECT_EQ(fast.PlateGrid, reference.PlateGrid) << what;
  EXPECT_EQ(fast.List.size(), reference.List.size()) << what;
  if (fast.List.size() != reference.List.size()) return 0;
  for (size_t k = 0; k < fast.List.size(); ++k) {
    const Finding &a = fast.List[k], &b = reference.List[k];
    EXPECT_TRUE(a.Level == b.Level && a.Kind == b.Kind && a.Element == b.Element && a.Segment == b.Segment &&
                a.Other == b.Other && a.OtherSegment == b.OtherSegment && a.Computation == b.Computation &&
                a.Measured == b.Measured && a.Limit == b.Limit && a.Megahertz == b.Megahertz &&
                a.Where.x == b.Where.x && a.Where.y == b.Where.y && a.Where.z == b.Where.z)
        << what << ": " << FindingText(a) << " / " << FindingText(b);
  }
  return fast.List.size();
}

// The number of findings, compared in both forms, the fast one split into
// each of `parts` (0: one part per core).
size_t ExpectSameFindings(const CheckRequest& request, const std::string& what,
                          std::initializer_list<int> parts = {0}) {
  CheckRequest plain = request;
  plain.Work = CheckWork::Plain;
  const GeometryPlan plan = PlanGeometry(Model);
  const Findings reference = CheckModel(plan, plain);
  size_t found = 0;
  for (int split : parts) {
    CheckRequest fast = request;
    fast.Parts = split;
    found = ExpectSameAs(reference, CheckModel(plan, fast), what + " in " + std::to_string(split) + " parts");
  }
  return found;
}

TEST(FastChecks, AgreeWithThePlainFormsOnTheBenchmarkModels) {
  BuildStarPlateModel();
  EXPECT_GT(ExpectSameFindings({}, "160 star plates", {0, 2, 7}), 100u);
  BuildCurtainModel();
  ExpectSameFindings({{29}, 1}, "the curtain over ground");
}

// Wires crossing, ending on one another and lying along one another at
// distances of a little under and a little over the tolerance (0.3 mm for
// the 0.3 m segments), in every direction.
TEST(FastChecks, AgreeOnWiresAboutTheToleranceApart) {
  std::mt19937 random(27);
  std::uniform_real_distribution<float> unit(-1, 1);
  const float gaps[] = {0, 0.0001f, 0.00029f, 0.000299f, 0.000301f, 0.00031f, 0.001f, 0.01f};
  for (int round = 0; round < 4; ++round) {
    StartModel(0.3f);
    for (int k = 0; k < 60; ++k) {
      const Vector3 from{unit(random), unit(random), unit(random) + 2};
      const Vector3 to{unit(random), unit(random), unit(random) + 2};
      AddWire(from, to, 0.001f, 0.001f);
      // A partner off a point of this wire by one of the gaps: across it,
      // from its end, or along it.
      const float t = std::uniform_real_distribution<float>(0, 1)(random);
      const Vector3 at{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y), from.z + t * (to.z - from.z)};
      const float gap = gaps[static_cast<size_t>(k) % std::size(gaps)];
      const Vector3 off{at.x, at.y + gap, at.z};
      switch (k % 3) {
        case 0: AddWire({off.x - 0.4f, off.y, off.z + 0.3f}, {off.x + 0.4f, off.y, off.z - 0.3f}, 0.001f, 0.001f); break;
        case 1: AddWire(off, {off.x + unit(random), off.y + unit(random), off.z + unit(random)}, 0.001f, 0.001f); break;
        default:
          AddWire(off, {off.x + 0.5f * (to.x - from.x), off.y + 0.5f * (to.y - from.y), off.z + 0.5f * (to.z - from.z)},
                  0.001f, 0.001f);
      }
      if (Model.ElementCount >= MaxElements - 1) break;
    }
    // Crossings, ends on spans, overlaps and their near misses.
    EXPECT_GT(ExpectSameFindings({{29, 300}, 0}, "round " + std::to_string(round)), 20u);
  }
}

// Long wires across the whole model, so that every split of the grid's
// columns between threads cuts through them, crossing and ending on one
// another at random places (some on a split) about the tolerance apart, and
// short wires at their ends making length steps at junctions.
TEST(FastChecks, AgreeWhenTheGridIsSplitThroughTheWires) {
  std::mt19937 random(2027);
  std::uniform_real_distribution<float> across(-2, 2), along(0, 1);
  const float gaps[] = {0, 0.0002f, 0.000299f, 0.000301f, 0.001f};
  StartModel(0.3f);
  for (int k = 0; k < 50; ++k) {
    const Vector3 from{-20, across(random), across(random) + 3}, to{20, across(random), across(random) + 3};
    AddWire(from, to, 0.001f, 0.001f);
    const float t = along(random), gap = gaps[static_cast<size_t>(k) % std::size(gaps)];
    const Vector3 at{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y) + gap, from.z + t * (to.z - from.z)};
    if (k % 2 == 0) {
      AddWire({at.x - 8, at.y - 0.5f, at.z + 1}, {at.x + 8, at.y + 0.5f, at.z - 1}, 0.001f, 0.001f);
    } else {
      AddWire(at, {at.x + 6, at.y + across(random), at.z + 1}, 0.001f, 0.001f);
    }
    AddWire(to, {to.x + 0.04f, to.y, to.z + 0.01f}, 0.001f, 0.001f);
  }
  EXPECT_GT(ExpectSameFindings({{29, 300}, 0}, "long wires", {1, 2, 3, 7, 16}), 40u);
}

}  // namespace
