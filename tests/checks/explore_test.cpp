/*
 * Prints the findings and the range of NEC segment lengths for four small models, for reading by
 * eye; it asserts nothing. Each model is built in the global store, which is emptied first so that
 * the models do not add up.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "checks/checks.h"
#include "checks/nec_segments.h"
#include "tests/nec/test_models.h"

namespace {
void Dump(const char* name) {
  Findings f = CheckModel({{29.0L}, 0, {}});
  std::printf("== %s: %zu findings grid=%d\n", name, f.List.size(), f.PlateGrid);
  for (auto& x : f.List) std::printf("  %s\n", FindingText(x).c_str());
  auto segs = BuildNecSegments();
  // Start values that any ordinary length replaces; with no segments they are printed as they
  // stand.
  long double mn = 1e9, mx = 0;
  for (auto& s : segs) { mn = std::min(mn, s.Length); mx = std::max(mx, s.Length); }
  std::printf("  %zu segments, lengths %Lg..%Lg\n", segs.size(), mn, mx);
}
}

TEST(Explore, Sound) {
  ResetModelStore(); Model.NominalSegmentLength = 0.3f;
  AddPlate({{0,0,0},{1,0,0},{1,2,0},{0,2,0}}); Dump("rectangle");
  ResetModelStore(); Model.NominalSegmentLength = 0.3f;
  AddPlate({{0,0,0},{1,0,0},{0,1,0}}); Dump("triangle");
  // Slightly more than a seventeenth of the wire, so that rounding does not call for an eighteenth
  // segment.
  ResetModelStore(); Model.NominalSegmentLength = 5.17f/17+0.0001f;
  AddWire({0,0,-2.585f},{0,0,2.585f},0.001f,0.001f); Dump("dipole");
  ResetModelStore(); Model.NominalSegmentLength = 0.3f;
  AddPlate({{0,0,0},{1,0,0},{1,1,0},{0,1,0}}); AddWire({0,0,0},{0,0,1},0.001f,0.001f); Dump("plate+wire");
}
