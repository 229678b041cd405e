/*
 * Puts segmented wires into the shared Model and compares points, chord tables and whole elements
 * held there. Both wire builders here end in the four-argument AddWire, and the element comparison
 * is built on the vector and chord-table ones. Apart from Distance, the comparisons are exact and
 * allow no tolerance.
 */
#include "tests/support/model_builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "segmentation/segment.h"

int AddWire(const Vector3& a, const Vector3& b) {
  const int n = AddWire(a, b, 0.001f, 0.001f);
  MajorElement& e = Model.Elements[n];
  // The wire vector points from b back to a: wire 3 of AddWires, from (3, 0, 0) to (3, 1, 0), gets
  // (0, -1, 0).
  e.Wire.WireVector = {a.x - b.x, a.y - b.y, a.z - b.z};
  EXPECT_GT(e.Subdivisions[0], 0) << "the wire could not be segmented";
  return n;
}

void AddWires(int count) {
  for (int i = 0; i < count; ++i) AddWire({float(i), 0, 0}, {float(i), 1, 0});
}

bool HoldsNode(int e, const Vector3& p) {
  for (int j = 0; j < Model.Elements[e].NodeCount; ++j) {
    if (SameVector(Model.Elements[e].Nodes[j], p)) return true;
  }
  return false;
}

bool SameVector(const Vector3& a, const Vector3& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool SameChords(const ChordTable& a, const ChordTable& b) {
  if (a.ChordCount != b.ChordCount) return false;
  // Chords are numbered from 1, so slot 0 is not looked at, nor is anything past ChordCount.
  for (int i = 1; i <= a.ChordCount; ++i) {
    if (a.ChordSegments[i] != b.ChordSegments[i]) return false;
    if (std::memcmp(&a.ChordStart[i], &b.ChordStart[i], sizeof a.ChordStart[i]) != 0) return false;
    if (std::memcmp(&a.ChordEnd[i], &b.ChordEnd[i], sizeof a.ChordEnd[i]) != 0) return false;
  }
  return true;
}

float Distance(const Vector3& a, const Vector3& b) {
  // The point (3, 4, 0) is 4 away from the origin by this measure, not 5.
  return std::max({std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z)});
}

bool SameSegmentedElement(int a, int b) {
  const MajorElement& x = Model.Elements[a];
  const MajorElement& y = Model.Elements[b];
  if (x.NodeCount != y.NodeCount || x.StartCorner != y.StartCorner) return false;
  // Plate axes count only for plates; a wire's radii and wire vector are not compared.
  if (!x.IsWire() && !(SameVector(x.Plate.AxisU, y.Plate.AxisU) && SameVector(x.Plate.AxisV, y.Plate.AxisV))) {
    return false;
  }
  for (int j = 0; j < x.NodeCount; ++j) {
    if (!SameVector(x.Nodes[j], y.Nodes[j])) return false;
  }
  for (int s = 0; s < SpanCount(x.NodeCount); ++s) {
    if (x.Subdivisions[s] != y.Subdivisions[s] || !SameVector(x.Spans[s], y.Spans[s])) return false;
  }
  return SameChords(Model.ChordsA[a], Model.ChordsA[b]) && SameChords(Model.ChordsB[a], Model.ChordsB[b]);
}

std::ostream& operator<<(std::ostream& os, const Vector3& v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
