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

// Centroid of the nodes of the plate whose axes were computed last.
extern Vector3 NodeCentroid;

void Cross(const Vector3& a, const Vector3& b, Vector3& out);
Real Dot(const Vector3& a, const Vector3& b);
Real Length(const Vector3& v);
void Subtract(const Vector3& a, const Vector3& b, Vector3& out);
void Normalise(Vector3& v);
void PointAlong(const Vector3& base, const Vector3& dir, long double t, Vector3& out);
void PointAlong(const Vector3& base, const Vector3& dir, double t, Vector3& out);

Real AngleAt(const Vector3& a, const Vector3& b, const Vector3& c);
Real DistanceToLine(const Vector3& p, const Vector3& a, const Vector3& b);
bool SegmentsCross(const Vector3& p1, const Vector3& p2, const Vector3& q1, const Vector3& q2);
bool SamePoint(const Vector3& a, const Vector3& b);
Real PlaneCoordinate(const Vector3& p, const Vector3& axis);

void ComputeSpans(MajorElement& e);
// The subdivisions ComputeSubdivisions gives a span of this length; above
// 255 the span does not fit the 8-bit count.
int SubdivisionsFor(Real length);
// False when a span would need more than 255 subdivisions.
bool ComputeSubdivisions(MajorElement& e);
// True when all nodes of the element lie on one line (within the rounding
// of their coordinates).
bool NodesOnOneLine(const MajorElement& e);
// False when the nodes span no plane (all on one line) or node 0 is their
// centroid; the axes are then left unchanged.
bool ComputePlateAxes(MajorElement& e);
Real PolarAngle(const MajorElement& e, const Vector3& p);
