#include "segmentation/geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>


namespace {

// The shrink factor that keeps AngleAt's cosine strictly inside -1 .. 1.
constexpr Real CosineShrink = 0.99999L;
// Margin, in parts of a segment, that SegmentsCross keeps from both ends.
constexpr Real CrossingMargin = 0.4999L;
// A span this much longer than a whole number of nominal lengths still
// gets that number of subdivisions.
constexpr Real SubdivisionSlack = 0.99999L;
// Below this sine squared two segments count as parallel: their crossing
// parameters would only be rounding noise.
constexpr Real ParallelSineSquared = 1e-12L;
// Nodes closer to a common line than this part of the plate's size span no
// plane; well above the rounding of 32-bit coordinates.
constexpr Real OnLineTolerance = 1e-5L;

Real Square(Real x) { return x * x; }

}  // namespace

void Cross(const Vector3& a, const Vector3& b, Vector3& out) {
  const Real z = static_cast<Real>(a.x) * b.y - static_cast<Real>(a.y) * b.x;
  const Real y = static_cast<Real>(a.z) * b.x - static_cast<Real>(a.x) * b.z;
  const Real x = static_cast<Real>(a.y) * b.z - static_cast<Real>(a.z) * b.y;
  out.z = static_cast<float>(z);
  out.y = static_cast<float>(y);
  out.x = static_cast<float>(x);
}

Real Dot(const Vector3& a, const Vector3& b) {
  return static_cast<Real>(a.x) * b.x + static_cast<Real>(a.y) * b.y +
         static_cast<Real>(a.z) * b.z;
}

Real Length(const Vector3& v) { return std::sqrt(Dot(v, v)); }

void Subtract(const Vector3& a, const Vector3& b, Vector3& out) {
  out.x = static_cast<float>(static_cast<Real>(a.x) - b.x);
  out.y = static_cast<float>(static_cast<Real>(a.y) - b.y);
  out.z = static_cast<float>(static_cast<Real>(a.z) - b.z);
}

// The zero vector has no direction; it is left as it is, so that callers
// meet a neutral zero instead of a division by zero.
void Normalise(Vector3& v) {
  const Real length = Length(v);
  if (length == 0) return;
  v.x = static_cast<float>(v.x / length);
  v.y = static_cast<float>(v.y / length);
  v.z = static_cast<float>(v.z / length);
}

void PointAlong(const Vector3& base, const Vector3& dir, long double t, Vector3& out) {
  out.x = static_cast<float>(base.x + t * dir.x);
  out.y = static_cast<float>(base.y + t * dir.y);
  out.z = static_cast<float>(base.z + t * dir.z);
}

void PointAlong(const Vector3& base, const Vector3& dir, double t, Vector3& out) {
  PointAlong(base, dir, static_cast<long double>(t), out);
}

// A zero arm (coincident points) gives a cosine of 0, a right angle.
Real AngleCosine(const Vector3& a, const Vector3& b, const Vector3& c) {
  Vector3 u, w;
  Subtract(a, b, u);
  Normalise(u);
  Subtract(c, b, w);
  Normalise(w);
  return CosineShrink * Dot(w, u);
}

Real AngleOfCosine(Real k) {
  const Real sine = std::sqrt(std::fabs(1 - k * k));
  return std::atan2(sine, k);
}

Real AngleAt(const Vector3& a, const Vector3& b, const Vector3& c) { return AngleOfCosine(AngleCosine(a, b, c)); }

// With a = b there is no line; the distance from a is returned.
Real DistanceToLine(const Vector3& p, const Vector3& a, const Vector3& b) {
  return DistanceToLineThrough(p, a, LineDirection(a, b));
}

Vector3 LineDirection(const Vector3& a, const Vector3& b) {
  Vector3 w;
  Subtract(b, a, w);
  Normalise(w);
  return w;
}

Real DistanceToLineThrough(const Vector3& p, const Vector3& a, const Vector3& direction) {
  Vector3 u;
  Subtract(p, a, u);
  const Real along = Dot(u, direction);
  return std::sqrt(std::fabs(Square(Length(u)) - Square(along)));
}

CrossingLine MakeCrossingLine(const Vector3& from, const Vector3& to) {
  CrossingLine line;
  line.From = from;
  Subtract(to, from, line.Direction);
  line.LengthSquared = Dot(line.Direction, line.Direction);
  line.U[0] = line.Direction.x;
  line.U[1] = line.Direction.y;
  line.U[2] = line.Direction.z;
  line.UU = static_cast<double>(line.LengthSquared);
  line.LU = std::sqrt(line.UU);
  return line;
}

// Parallel segments and segments of zero length never cross.
bool LinesCrossExtended(const CrossingLine& p, const CrossingLine& q) {
  const Vector3& u = p.Direction;
  const Vector3& v = q.Direction;
  Vector3 w;
  Subtract(p.From, q.From, w);
  const Real uu = p.LengthSquared;
  const Real vv = q.LengthSquared;
  const Real uv = Dot(u, v);
  const Real denominator = uu * vv - uv * uv;
  if (uu == 0 || vv == 0 || denominator <= ParallelSineSquared * uu * vv) return false;
  const Real s = (uv * Dot(v, w) - vv * Dot(w, u)) / denominator;
  if (std::fabs(s - 0.5L) >= CrossingMargin) return false;
  Vector3 x;
  PointAlong(w, u, s, x);
  const Real t = Dot(x, v) / vv;
  return std::fabs(t - 0.5L) < CrossingMargin;
}

// The same test estimated in double precision together with a bound on the
// estimate's error (products of 32-bit values are exact in double; every
// further operation adds at most one unit of 2^-53 of its magnitude, and the
// bounds below allow several times that). A pair whose parameters lie
// farther from the margins than that bound gets the answer the extended
// computation would give; the few closer pairs are settled by it.
bool LinesCross(const CrossingLine& p, const CrossingLine& q) {
  constexpr double E = 1.2e-16;
  const double* u = p.U;
  const double* v = q.U;
  const double uu = p.UU;
  const double vv = q.UU;
  if (uu == 0 || vv == 0) return false;
  Vector3 wf;
  Subtract(p.From, q.From, wf);
  const double w[3] = {wf.x, wf.y, wf.z};
  const double uv = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
  const double denominator = uu * vv - uv * uv;
  const double denominatorError = 16 * E * uu * vv;
  const double parallel = static_cast<double>(ParallelSineSquared) * uu * vv;
  if (denominator - denominatorError <= parallel) {
    if (denominator + denominatorError < parallel) return false;
    return LinesCrossExtended(p, q);
  }
  const double lu = p.LU, lv = q.LU, lw = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
  const double vw = v[0] * w[0] + v[1] * w[1] + v[2] * w[2];
  const double wu = w[0] * u[0] + w[1] * u[1] + w[2] * u[2];
  const double numerator = uv * vw - vv * wu;
  const double numeratorError = 16 * E * lu * lv * lv * lw;
  const double s = numerator / denominator;
  // Besides the error of s, its distance from the margin suffers the
  // rounding of |s - 0.5| and of the margin itself to double: up to
  // 2^-55 each, which EdgeRounding covers.
  constexpr double EdgeRounding = 1e-16;
  const double sError = 2.2 * (numeratorError + std::fabs(s) * denominatorError) / (denominator - denominatorError) +
                        4 * E * std::fabs(s) + EdgeRounding;
  const double sEdge = std::fabs(s - 0.5) - static_cast<double>(CrossingMargin);
  if (sEdge > sError) return false;
  if (sEdge > -sError) return LinesCrossExtended(p, q);
  // The extended computation rounds its nearest point to 32 bits before
  // projecting it; 1.2e-7 of its length covers that rounding.
  const double x[3] = {w[0] + s * u[0], w[1] + s * u[1], w[2] + s * u[2]};
  const double lx = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
  const double t = (x[0] * v[0] + x[1] * v[1] + x[2] * v[2]) / vv;
  const double tError =
      2 * (1.2e-7 * lx * lv + 2 * sError * lu * lv + 8 * E * lx * lv + 1e-44 * lv) / vv + EdgeRounding;
  const double tEdge = std::fabs(t - 0.5) - static_cast<double>(CrossingMargin);
  if (tEdge < -tError) return true;
  if (tEdge > tError) return false;
  return LinesCrossExtended(p, q);
}

namespace {

// Pairs whose sine squared lies below this go to LinesCross itself; above
// it the group bounds hold.
constexpr double GroupSineSquared = 1e-3;
// LinesCross's unit of rounding (its E).
constexpr double EstimateUnit = 1.2e-16;

}  // namespace

// The bounds of LinesCross, for pairs of sine squared GroupSineSquared and
// more, grow with |w| / |u| (s) and with |x| / |v| and |u| / |v| (t); with
// |w| below 1.75 times the widest spread of the lines' starts, |x| below
// that plus the longest line (|s| < 1 there), and lengths between the
// shortest and the longest line, they are at most the constants below
// (1.001 covering the rounding of the bounds themselves).
CrossingGroupBounds BoundsOfGroup(const CrossingLine* a, int aCount, const CrossingLine* b, int bCount) {
  CrossingGroupBounds bounds;
  double low[3] = {1e300, 1e300, 1e300}, high[3] = {-1e300, -1e300, -1e300};
  double shortest = 1e300, longest = 0;
  for (auto [lines, count] : {std::pair{a, aCount}, std::pair{b, bCount}}) {
    for (int k = 0; k < count; ++k) {
      const CrossingLine& line = lines[k];
      const double from[3] = {line.From.x, line.From.y, line.From.z};
      for (int axis = 0; axis < 3; ++axis) {
        low[axis] = std::min(low[axis], from[axis]);
        high[axis] = std::max(high[axis], from[axis]);
      }
      const double length = line.LU;
      shortest = std::min(shortest, length);
      longest = std::max(longest, length);
    }
  }
  const double spread = std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2], 0.0});
  if (!(shortest > 0) || !std::isfinite(longest) || !std::isfinite(spread)) return bounds;
  const double w = 1.75 * spread;
  const double sConstant = 1.001 * (35.3 * EstimateUnit / GroupSineSquared * w / shortest) + 1e-16;
  const double sSlope = 1.001 * (35.3 * EstimateUnit / GroupSineSquared + 4 * EstimateUnit);
  const double x = 1.001 * (w + longest) / shortest;
  const double t = 1.001 * (2 * (1.2e-7 * x + 2 * (sConstant + sSlope) * longest / shortest + 8 * EstimateUnit * x +
                                 1e-44 / shortest) +
                            1e-16);
  if (!(t < 0.1)) return bounds;
  bounds.SConstant = sConstant;
  bounds.SSlope = sSlope;
  bounds.T = t;
  return bounds;
}

// LinesCross's own estimates of s and t, computed alike, held to the group
// bounds: where those decide, LinesCross's tighter bounds decide alike;
// the rest go to LinesCross.
bool LinesCrossInGroup(const CrossingLine& p, const CrossingLine& q, const CrossingGroupBounds& bounds) {
  if (bounds.SConstant < 0) return LinesCross(p, q);
  const double* u = p.U;
  const double* v = q.U;
  const double uu = p.UU;
  const double vv = q.UU;
  Vector3 wf;
  Subtract(p.From, q.From, wf);
  const double w[3] = {wf.x, wf.y, wf.z};
  const double uv = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
  const double denominator = uu * vv - uv * uv;
  if (!(denominator >= GroupSineSquared * uu * vv)) return LinesCross(p, q);
  const double vw = v[0] * w[0] + v[1] * w[1] + v[2] * w[2];
  const double wu = w[0] * u[0] + w[1] * u[1] + w[2] * u[2];
  const double s = (uv * vw - vv * wu) / denominator;
  const double sBound = bounds.SConstant + bounds.SSlope * std::fabs(s);
  const double sEdge = std::fabs(s - 0.5) - static_cast<double>(CrossingMargin);
  if (sEdge > sBound) return false;
  if (sEdge > -sBound) return LinesCross(p, q);
  const double x[3] = {w[0] + s * u[0], w[1] + s * u[1], w[2] + s * u[2]};
  const double t = (x[0] * v[0] + x[1] * v[1] + x[2] * v[2]) / vv;
  const double tEdge = std::fabs(t - 0.5) - static_cast<double>(CrossingMargin);
  if (tEdge < -bounds.T) return true;
  if (tEdge > bounds.T) return false;
  return LinesCross(p, q);
}

bool SegmentsCross(const Vector3& p1, const Vector3& p2, const Vector3& q1, const Vector3& q2) {
  return LinesCross(MakeCrossingLine(p1, p2), MakeCrossingLine(q1, q2));
}

bool SamePoint(const Vector3& a, const Vector3& b) { return SamePoint(a, b, Model.NominalSegmentLength); }

bool SamePoint(const Vector3& a, const Vector3& b, float nominalLength) {
  Vector3 d;
  Subtract(a, b, d);
  return Length(d) < 0.001L * nominalLength;
}

Real PlaneCoordinate(const Vector3& p, const Vector3& centroid, const Vector3& axis) {
  Vector3 d;
  Subtract(p, centroid, d);
  return Dot(d, axis);
}

void ComputeSpans(MajorElement& e) {
  const int n = e.NodeCount;
  for (int s = 0; s <= LastSpanIndex(n); ++s) Subtract(e.Nodes[(s + 1) % n], e.Nodes[s], e.Spans[s]);
}

int SubdivisionsFor(Real length) {
  const Real nominal = Model.NominalSegmentLength;
  if (length == 0) return 0;
  if (!(nominal > 0)) return MaxSubdivisions + 1;
  const Real count = std::trunc(length / nominal + SubdivisionSlack);
  return count > MaxSubdivisions ? MaxSubdivisions + 1 : static_cast<int>(count);
}

// A span needing more than the 8-bit field holds is stored at the field's
// maximum and reported; it never wraps round to a small count.
bool ComputeSubdivisions(MajorElement& e) {
  if (e.IsWire() && e.FixedSegments > 0) {
    e.Subdivisions[0] = e.FixedSegments;
    return true;
  }
  bool ok = true;
  for (int s = 0; s <= LastSpanIndex(e.NodeCount); ++s) {
    const int count = SubdivisionsFor(Length(e.Spans[s]));
    if (count > MaxSubdivisions) ok = false;
    e.Subdivisions[s] = static_cast<uint8_t>(count > MaxSubdivisions ? MaxSubdivisions : count);
  }
  return ok;
}

// Distances from the line are taken from the cross product in extended
// precision: DistanceToLine, working through a normalised 32-bit direction,
// leaves a rounding residue far above the tolerance.
bool NodesOnOneLine(const MajorElement& e) {
  const int n = e.NodeCount;
  auto from0 = [&](int i, Real d[3]) {
    d[0] = static_cast<Real>(e.Nodes[i].x) - e.Nodes[0].x;
    d[1] = static_cast<Real>(e.Nodes[i].y) - e.Nodes[0].y;
    d[2] = static_cast<Real>(e.Nodes[i].z) - e.Nodes[0].z;
  };
  int far = 0;
  Real farthest = 0;
  for (int i = 1; i < n; ++i) {
    Real d[3];
    from0(i, d);
    const Real length = std::sqrt(Square(d[0]) + Square(d[1]) + Square(d[2]));
    if (length > farthest) {
      farthest = length;
      far = i;
    }
  }
  if (farthest == 0) return true;
  Real v[3];
  from0(far, v);
  for (int i = 1; i < n; ++i) {
    Real u[3];
    from0(i, u);
    const Real cross = std::sqrt(Square(u[1] * v[2] - u[2] * v[1]) + Square(u[2] * v[0] - u[0] * v[2]) +
                                 Square(u[0] * v[1] - u[1] * v[0]));
    if (cross / farthest > OnLineTolerance * farthest) return false;
  }
  return true;
}

Vector3 NodeCentroidOf(const MajorElement& e) {
  const int n = e.NodeCount;
  Real sum[3] = {0, 0, 0};
  for (int i = 0; i < n; ++i) {
    sum[0] += e.Nodes[i].x;
    sum[1] += e.Nodes[i].y;
    sum[2] += e.Nodes[i].z;
  }
  return {static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n), static_cast<float>(sum[2] / n)};
}

// The first node more than about 5.7 degrees off the AxisU line sets AxisV.
// A plate too slender for that test (all nodes within that angle) takes the
// node farthest from the line instead; a plate whose nodes lie on one line,
// or whose node 0 is the centroid, has no axes.
bool ComputePlateAxes(MajorElement& e) {
  const int n = e.NodeCount;
  const Vector3 centroid = NodeCentroidOf(e);
  Vector3 axisU;
  Subtract(e.Nodes[0], centroid, axisU);
  if (Length(axisU) == 0 || NodesOnOneLine(e)) return false;
  Normalise(axisU);

  int chosen = -1;
  float chosenAlong = 0;
  Real widest = 0;
  int widestNode = -1;
  float widestAlong = 0;
  for (int j = 1; j < n && chosen < 0; ++j) {
    Vector3 d;
    Subtract(e.Nodes[j], centroid, d);
    const float s = static_cast<float>(Dot(axisU, d));
    const Real across = Square(Length(d)) - Square(s);
    if (Square(s) < 0.99L * Square(Length(d))) {
      chosen = j;
      chosenAlong = s;
    } else if (across > widest) {
      widest = across;
      widestNode = j;
      widestAlong = s;
    }
  }
  if (chosen < 0) {
    chosen = widestNode;
    chosenAlong = widestAlong;
  }
  if (chosen < 0) return false;
  Vector3 d;
  Subtract(e.Nodes[chosen], centroid, d);
  Vector3 axisV;
  PointAlong(d, axisU, -static_cast<long double>(chosenAlong), axisV);
  Normalise(axisV);
  e.Plate.AxisU = axisU;
  e.Plate.AxisV = axisV;
  return true;
}

Real PolarAngle(const MajorElement& e, const Vector3& centroid, const Vector3& p) {
  const Real x = PlaneCoordinate(p, centroid, e.Plate.AxisU);
  const Real y = PlaneCoordinate(p, centroid, e.Plate.AxisV);
  Real a = std::atan2(y, x);
  if (a < -0.0001L) a += TwoPi;
  return a;
}
