#include "segmentation/segment.h"

#include <cassert>
#include <cmath>
#include <tuple>

#include "segmentation/geometry.h"

namespace {

// Angles below this (radians) mean a chord grazes the boundary.
constexpr Real GrazingAngle = 0.3L;

// An angle at a boundary point known by its cosine, its value computed only
// when needed. Whether it grazes is read from the cosine: AngleOfCosine is
// within about 1e-18 of the exact arc cosine, whose slope near the grazing
// angle is about -3.4, so a cosine farther than 1e-12 from that of the
// grazing angle gives the comparison the computed angle would; closer ones
// are settled by the angle itself.
class BoundaryAngle {
 public:
  explicit BoundaryAngle(Real cosine) : cosine_(cosine) {}
  bool Grazes(SegmentArithmetic arithmetic) const {
    static const Real grazingCosine = std::cos(GrazingAngle);
    constexpr Real Margin = 1e-12L;
    if (arithmetic == SegmentArithmetic::Extended) return Value() < GrazingAngle;
    if (cosine_ > grazingCosine + Margin) return true;
    if (cosine_ < grazingCosine - Margin) return false;
    return Value() < GrazingAngle;
  }
  Real Value() const {
    if (!known_) {
      value_ = AngleOfCosine(cosine_);
      known_ = true;
    }
    return value_;
  }

 private:
  Real cosine_;
  mutable Real value_ = 0;
  mutable bool known_ = false;
};

// Two points closer than this would make a span, or a chord, without a
// single subdivision.
bool TooClose(const Vector3& a, const Vector3& b) {
  Vector3 d;
  Subtract(a, b, d);
  return SubdivisionsFor(Length(d)) == 0;
}

bool Coincide(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

int Wrap(int i, int n) { return ((i % n) + n) % n; }

// The working values of one chord family: the previous chord lo-hi, the two
// walking ends I and J, and whether the family is complete.
struct FamilyWalk {
  const BoundaryPoints* boundary = nullptr;
  int total = 0;
  int lo = 0, hi = 0;
  int I = 0, J = 0;
  bool done = false;
  Real nominal = 0;

  bool InList(int k) const { return k >= 0 && k <= total; }
  const Vector3& At(int k) const {
    assert(InList(k));
    return boundary->Points[k].Position;
  }
  // Complete once the two ends stand on one span: the boundary left between
  // them is straight.
  bool EndsOnOneSpan(int i, int j) const {
    return j - 1 <= i || boundary->Points[j - 1].Span == boundary->Points[i].Span;
  }
  // The direction of the previous chord, set with it.
  Vector3 previousDirection;
  void SetPrevious(int from, int to) {
    lo = from;
    hi = to;
    previousDirection = LineDirection(At(lo), At(hi));
  }
  Real DistanceFromPrevious(int k) const { return DistanceToLineThrough(At(k), At(lo), previousDirection); }
};

// Moves the end `m` (I when step is +1, J when -1) so that the chord from
// the fixed end does not meet the boundary at a grazing angle. A look-ahead
// beyond either end of the list ends the move.
void AdjustChordEnd(FamilyWalk& w, Real d, int fixed, int& m, int limit, int step) {
  const Real L = w.nominal;
  const Vector3& f = w.At(fixed);
  auto boundaryAngle = [&](int at, int towards) { return BoundaryAngle(AngleCosine(f, w.At(at), w.At(towards))); };
  auto angle = [&](int at, int towards) { return boundaryAngle(at, towards).Value(); };
  auto endsOnOneSpan = [&]() { return step > 0 ? w.EndsOnOneSpan(m, fixed) : w.EndsOnOneSpan(fixed, m); };

  if (!w.InList(m + step)) return;
  const BoundaryAngle ahead = boundaryAngle(m, m + step);
  if (ahead.Grazes(w.boundary->Arithmetic)) {
    Real a1 = ahead.Value();
    const Real dm = DistanceToLine(w.At((m + fixed) / 2), w.At(m), f);
    w.done = dm < 0.3L * L;
    if (!w.InList(m + 2 * step)) return;
    Real a2 = angle(m + step, m + 2 * step);
    while (!w.done && a1 < GrazingAngle && a2 > a1 && d < (1.2L - a1) * L) {
      m += step;
      d = w.DistanceFromPrevious(m);
      w.done = endsOnOneSpan();
      a1 = a2;
      if (!w.InList(m + 2 * step)) return;
      a2 = angle(m + step, m + 2 * step);
    }
    return;
  }
  if (m == limit) return;
  if (!w.InList(m - 2 * step)) return;
  const BoundaryAngle behind = boundaryAngle(m, m - step);
  if (!behind.Grazes(w.boundary->Arithmetic)) return;
  Real a1 = behind.Value();
  Real a2 = angle(m - step, m - 2 * step);
  while (m != limit && a1 < GrazingAngle && a2 > a1 && d > (a1 + 0.5L) * L) {
    m -= step;
    if (m == limit) return;
    d = w.DistanceFromPrevious(m);
    a1 = a2;
    if (!w.InList(m - 2 * step)) return;
    a2 = angle(m - step, m - 2 * step);
  }
}

enum class FamilyResult { Complete, TooManyChords, ChordOfNoLength };

// Steps chords across the plate from the reference chord lo-hi, each about
// one nominal length beyond the one before.
FamilyResult BuildChordFamily(ChordTable& t, const BoundaryPoints& boundary, int hi, int lo) {
  FamilyWalk w;
  w.boundary = &boundary;
  w.total = boundary.Total;
  w.SetPrevious(lo, hi);
  w.nominal = Model.NominalSegmentLength;
  const Real half = 0.5L * w.nominal;
  for (;;) {
    w.I = w.lo;
    w.J = w.hi;
    Real d1 = 0, d2 = 0;
    do {
      ++w.I;
      d1 = w.DistanceFromPrevious(w.I);
      w.done = w.EndsOnOneSpan(w.I, w.J);
    } while (!w.done && !(d1 > half));
    if (!w.done) {
      do {
        --w.J;
        d2 = w.DistanceFromPrevious(w.J);
        w.done = w.EndsOnOneSpan(w.I, w.J);
      } while (!w.done && !(d2 > half));
    }
    if (!w.done) AdjustChordEnd(w, d1, w.J, w.I, w.lo + 1, +1);
    if (!w.done) AdjustChordEnd(w, d2, w.I, w.J, w.hi - 1, -1);
    if (w.done) return FamilyResult::Complete;
    if (TooClose(w.At(w.I), w.At(w.J))) return FamilyResult::ChordOfNoLength;
    if (t.ChordCount >= MaxChords) return FamilyResult::TooManyChords;
    ++t.ChordCount;
    t.ChordStart[t.ChordCount] = {boundary.Points[w.I].Span, boundary.Points[w.I].Point};
    t.ChordEnd[t.ChordCount] = {boundary.Points[w.J].Span, boundary.Points[w.J].Point};
    w.SetPrevious(w.I, w.J);
  }
}

void ChooseStartCorner(MajorElement& e) {
  const int n = e.NodeCount;
  Real best = TwoPi;
  for (int i = 0; i < n; ++i) {
    const Real a = AngleAt(e.Nodes[Wrap(i - 1, n)], e.Nodes[i], e.Nodes[(i + 1) % n]);
    const Real d = std::fabs(a - HalfPi);
    if (d < best) {
      e.StartCorner = static_cast<int16_t>(i);
      best = d;
    }
  }
}

void CountCrossings(ChordTable& a, ChordTable& b, const BoundaryPoints& boundary) {
  CrossingLine lines[MaxChords], chords[MaxChords];
  for (int j = 1; j <= b.ChordCount; ++j) {
    b.ChordSegments[j] = 1;
    lines[j - 1] = MakeCrossingLine(boundary.Position(b.ChordStart[j]), boundary.Position(b.ChordEnd[j]));
  }
  for (int i = 1; i <= a.ChordCount; ++i) {
    a.ChordSegments[i] = 1;
    chords[i - 1] = MakeCrossingLine(boundary.Position(a.ChordStart[i]), boundary.Position(a.ChordEnd[i]));
  }
  const bool extended = boundary.Arithmetic == SegmentArithmetic::Extended;
  const CrossingGroupBounds bounds = BoundsOfGroup(chords, a.ChordCount, lines, b.ChordCount);
  for (int i = 1; i <= a.ChordCount; ++i) {
    for (int j = 1; j <= b.ChordCount; ++j) {
      const CrossingLine& p = chords[i - 1];
      const CrossingLine& q = lines[j - 1];
      if (extended ? LinesCrossExtended(p, q) : LinesCrossInGroup(p, q, bounds)) {
        ++a.ChordSegments[i];
        ++b.ChordSegments[j];
      }
    }
  }
}

bool Fail(SegmentFailure* failure, SegmentFailure why) {
  if (failure) *failure = why;
  return false;
}

bool ValidNodeCount(const MajorElement& e) { return e.NodeCount >= 2 && e.NodeCount <= MaxNodes; }

}  // namespace

bool FindDegenerate(const MajorElement& e, std::string& reason) {
  if (!ValidNodeCount(e)) {
    reason = "its node count is not 2 to 10";
    return true;
  }
  const int n = e.NodeCount;
  // A wire of its own segment count needs no subdivision from the nominal
  // length: only its ends may not coincide.
  const bool fixed = e.IsWire() && e.FixedSegments > 0;
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      if (fixed ? Coincide(e.Nodes[i], e.Nodes[j]) : TooClose(e.Nodes[i], e.Nodes[j])) {
        reason = "nodes " + std::to_string(i) + " and " + std::to_string(j) + " coincide";
        return true;
      }
    }
  }
  if (!e.IsWire() && NodesOnOneLine(e)) {
    reason = "its nodes lie on one line";
    return true;
  }
  return false;
}

std::string DegenerateReason(const MajorElement& e) {
  std::string reason;
  if (FindDegenerate(e, reason)) return reason;
  MajorElement probe = e;
  if (!e.IsWire() && !ComputePlateAxes(probe)) return "node 0 lies at the centre of the nodes";
  return "its boundary runs back over itself";
}

bool OrderPlateNodes(MajorElement& e) {
  if (!ValidNodeCount(e) || !ComputePlateAxes(e)) return false;
  const int n = e.NodeCount;
  const Vector3 centroid = NodeCentroidOf(e);
  for (int i = 1; i < n; ++i) {
    const Real angle = PolarAngle(e, centroid, e.Nodes[i]);
    int lo = -1, hi = i;
    while (lo + 1 != hi) {
      const int mid = (lo + hi) / 2;
      if (PolarAngle(e, centroid, e.Nodes[mid]) >= angle) {
        hi = mid;
      } else {
        lo = mid;
      }
    }
    if (hi < i) {
      const Vector3 moving = e.Nodes[i];
      for (int k = i; k > hi; --k) e.Nodes[k] = e.Nodes[k - 1];
      e.Nodes[hi] = moving;
    }
  }
  return true;
}

void ReverseOrientation(MajorElement& e) {
  const MajorElement old = e;
  const int n = e.NodeCount;
  e.StartCorner = static_cast<int16_t>(Wrap(n - old.StartCorner, n));
  for (int i = 1; i < n; ++i) e.Nodes[i] = old.Nodes[n - i];
  for (int i = 0; i < n; ++i) {
    e.Subdivisions[i] = old.Subdivisions[n - 1 - i];
    const Vector3& s = old.Spans[n - 1 - i];
    e.Spans[i] = {-s.x, -s.y, -s.z};
  }
}

bool BuildBoundaryPoints(const MajorElement& e, BoundaryPoints& points) {
  int& total = points.Total;
  total = 0;
  if (!ValidNodeCount(e)) return false;
  const int n = e.NodeCount;
  const int corner = e.IsWire() ? 0 : Wrap(e.StartCorner, n);
  for (int k = 0; k < SpanCount(n); ++k) {
    const int s = (k + corner) % n;
    points.SpanFirstPoint[s] = static_cast<int16_t>(total);
    const int count = e.Subdivisions[s];
    if (total + count > MaxBoundaryPoints) return false;
    for (int m = 0; m < count; ++m) {
      BoundaryPoint& point = points.Points[total + m];
      point.Span = static_cast<uint8_t>(s);
      point.Point = static_cast<uint8_t>(m);
      if (m == 0) {
        point.Position = e.Nodes[s];
      } else {
        PointAlong(e.Nodes[s], e.Spans[s], static_cast<double>(m) / count, point.Position);
      }
    }
    total += count;
  }
  points.Points[total] = points.Points[0];
  return true;
}

bool SegmentElement(MajorElement& e, ChordTable& a, ChordTable& b, bool chooseCorner,
                    SegmentFailure* failure) {
  BoundaryPoints workspace;
  return SegmentElement(e, a, b, chooseCorner, workspace, failure);
}

bool SegmentElement(MajorElement& e, ChordTable& a, ChordTable& b, bool chooseCorner,
                    BoundaryPoints& workspace, SegmentFailure* failure) {
  if (failure) *failure = SegmentFailure::None;
  b.ChordCount = 0;
  a.ChordCount = 0;
  if (!ValidNodeCount(e)) return Fail(failure, SegmentFailure::Degenerate);
  ComputeSpans(e);
  const bool countsFit = ComputeSubdivisions(e);
  std::string reason;
  if (FindDegenerate(e, reason)) return Fail(failure, SegmentFailure::Degenerate);
  for (int s = 0; s <= LastSpanIndex(e.NodeCount); ++s) {
    if (e.Subdivisions[s] == 0) return Fail(failure, SegmentFailure::Degenerate);
  }
  if (e.IsWire()) return countsFit || Fail(failure, SegmentFailure::TooManySubdivisions);

  // The corner and the orientation are settled even for a plate that does
  // not fit, so that re-segmenting it at a longer length, keeping the
  // corner, meshes it from the corner chosen here.
  const int n = e.NodeCount;
  if (chooseCorner) ChooseStartCorner(e);
  e.StartCorner = static_cast<int16_t>(Wrap(e.StartCorner, n));
  int c = e.StartCorner;
  int p = Wrap(c - 1, n);
  if (Length(e.Spans[p]) > Length(e.Spans[c])) {
    ReverseOrientation(e);
    c = e.StartCorner;
    p = Wrap(c - 1, n);
  }
  if (!countsFit) return Fail(failure, SegmentFailure::TooManySubdivisions);

  if (!BuildBoundaryPoints(e, workspace)) return Fail(failure, SegmentFailure::TooManySubdivisions);
  const int total = workspace.Total;
  for (auto [table, hi, lo] : {std::tuple<ChordTable*, int, int>{&a, total - e.Subdivisions[p], 0},
                               std::tuple<ChordTable*, int, int>{&b, total, e.Subdivisions[c]}}) {
    switch (BuildChordFamily(*table, workspace, hi, lo)) {
      case FamilyResult::Complete:
        break;
      case FamilyResult::TooManyChords:
        return Fail(failure, SegmentFailure::TooManySubdivisions);
      case FamilyResult::ChordOfNoLength:
        return Fail(failure, SegmentFailure::Degenerate);
    }
  }
  CountCrossings(a, b, workspace);
  return true;
}
