// What the geometry rules share about segments and their ends.
#pragma once

#include <cstdint>

#include "checks/nec_segments.h"
#include "checks/point_grid.h"

// The segment's number for a finding: a wire's NEC segment, 0 on a plate.
inline int16_t WireSegmentNumber(const NecWireSegment& s) {
  return Model.Elements[s.Element].IsWire() ? s.Number : 0;
}

inline const Vector3& EndPoint(const NecWireSegment& s, int end) { return end == 0 ? s.From : s.To; }

// Closer than the tolerance; a cheaper SamePoint for the many pairs of ends
// the contact test and the junctions compare.
inline bool Near(const Vector3& p, const Vector3& q, double toleranceSquared) { return NearPoints(p, q, toleranceSquared); }

template <typename Segment>
bool ShareAnEnd(const Segment& a, const Segment& b, double toleranceSquared) {
  return Near(a.From, b.From, toleranceSquared) || Near(a.From, b.To, toleranceSquared) ||
         Near(a.To, b.From, toleranceSquared) || Near(a.To, b.To, toleranceSquared);
}
