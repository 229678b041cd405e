// Vector and element geometry. Values are stored as 32-bit reals; every
// operation computes in extended precision.
#pragma once

#include "model/store.h"

using Real = long double;

constexpr Real TwoPi = 6.283185307179586476925286766559L;
constexpr Real HalfPi = 1.5707963267948966192313216916398L;
constexpr Real DegreesToRadians = 0.017453292519943295L;
// Subdivision and chord segment counts are 8-bit fields.
constexpr int MaxSubdivisions = 255;

void Cross(const Vector3& a, const Vector3& b, Vector3& out);
Real Dot(const Vector3& a, const Vector3& b);
Real Length(const Vector3& v);
void Subtract(const Vector3& a, const Vector3& b, Vector3& out);
void Normalise(Vector3& v);
void PointAlong(const Vector3& base, const Vector3& dir, long double t, Vector3& out);
void PointAlong(const Vector3& base, const Vector3& dir, double t, Vector3& out);

Real AngleAt(const Vector3& a, const Vector3& b, const Vector3& c);
// AngleAt in two steps: the cosine of the angle (shrunk by 0.99999 to stay
// inside -1 .. 1), which falls as the angle grows, and the angle from it.
Real AngleCosine(const Vector3& a, const Vector3& b, const Vector3& c);
Real AngleOfCosine(Real cosine);
Real DistanceToLine(const Vector3& p, const Vector3& a, const Vector3& b);
// DistanceToLine in two steps, for many points and one line: the line's
// normalised direction from a to b (zero when a = b), and the distance.
Vector3 LineDirection(const Vector3& a, const Vector3& b);
Real DistanceToLineThrough(const Vector3& p, const Vector3& a, const Vector3& direction);
bool SegmentsCross(const Vector3& p1, const Vector3& p2, const Vector3& q1, const Vector3& q2);
// SegmentsCross in two steps, for tests of many pairs: the segment from
// `from` to `to` is prepared once.
struct CrossingLine {
  Vector3 From;
  Vector3 Direction;
  Real LengthSquared = 0;
  // The direction, its squared length and its length in double, for the
  // estimate LinesCross makes first.
  double U[3] = {0, 0, 0};
  double UU = 0, LU = 0;
};
CrossingLine MakeCrossingLine(const Vector3& from, const Vector3& to);
bool LinesCross(const CrossingLine& p, const CrossingLine& q);
// LinesCross computed throughout in extended precision; LinesCross gives
// its answer for every pair, faster.
bool LinesCrossExtended(const CrossingLine& p, const CrossingLine& q);
// LinesCross for the pairs of two groups of lines (the chord families of
// one plate), faster: bounds taken once for the whole group spare most
// pairs LinesCross's own. No bounds (SConstant < 0) send every pair there.
struct CrossingGroupBounds {
  double SConstant = -1, SSlope = 0, T = 0;
};
CrossingGroupBounds BoundsOfGroup(const CrossingLine* a, int aCount, const CrossingLine* b, int bCount);
bool LinesCrossInGroup(const CrossingLine& p, const CrossingLine& q, const CrossingGroupBounds& bounds);
// Whether two points are closer than 0.001 of the nominal segment length
// (the model store's, or the one given).
bool SamePoint(const Vector3& a, const Vector3& b);
bool SamePoint(const Vector3& a, const Vector3& b, float nominalLength);
// The coordinate of p along `axis` from the plate's centroid.
Real PlaneCoordinate(const Vector3& p, const Vector3& centroid, const Vector3& axis);

void ComputeSpans(MajorElement& e);
// The subdivisions ComputeSubdivisions gives a span of this length; above
// 255 the span does not fit the 8-bit count.
int SubdivisionsFor(Real length);
// False when a span would need more than 255 subdivisions; its count is
// then stored as 255, never wrapped.
bool ComputeSubdivisions(MajorElement& e);
// True when all nodes of the element lie on one line (closer to it than
// 0.00001 of the element's extent).
bool NodesOnOneLine(const MajorElement& e);
// False when the nodes span no plane (all on one line) or node 0 is their
// centroid; the axes are then left unchanged.
bool ComputePlateAxes(MajorElement& e);
// The centroid of the element's nodes, stored as 32-bit reals.
Vector3 NodeCentroidOf(const MajorElement& e);
// The angle of p round the plate's centroid, from AxisU towards AxisV.
Real PolarAngle(const MajorElement& e, const Vector3& centroid, const Vector3& p);
