// placeholder until the segmentation branch lands (deleted at its merge)
#include <cmath>

#include "segmentation/geometry.h"
#include "segmentation/segment.h"

BoundaryPoint BoundaryPoints[MaxBoundaryPoints + 1];
// The right side is built as a whole before the assignment, so `out` may be the same object as `a`
// or `b`.
void Cross(const Vector3& a, const Vector3& b, Vector3& out) {
  out = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Each component is widened to Real before it is squared, so large float values do not overflow in
// the products.
Real Length(const Vector3& v) { return std::sqrt((Real)v.x * v.x + (Real)v.y * v.y + (Real)v.z * v.z); }
void Subtract(const Vector3& a, const Vector3& b, Vector3& out) { out = {a.x - b.x, a.y - b.y, a.z - b.z}; }
// Divides by the length, so `v` must not be zero; ElementNormal tests Length first for this
// reason.
void Normalise(Vector3& v) {
  Real l = Length(v);
  v = {(float)(v.x / l), (float)(v.y / l), (float)(v.z / l)};
}
// `dir` is used at its full length: t = 0 gives `base` and t = 1 gives `base` + `dir`.
void PointAlong(const Vector3& base, const Vector3& dir, double t, Vector3& out) {
  out = {(float)(base.x + t * dir.x), (float)(base.y + t * dir.y), (float)(base.z + t * dir.z)};
}
bool SegmentsCross(const Vector3&, const Vector3&, const Vector3&, const Vector3&) { return false; }
bool BuildBoundaryPoints(const MajorElement&, int& total) { total = 0; return false; }
const Vector3& BoundaryPosition(BoundaryPointRef) { return BoundaryPoints[0].Position; }
