#include "checks/nec_segments.h"

#include <cmath>

#include "segmentation/count.h"
#include "segmentation/geometry.h"
#include "segmentation/segment.h"

namespace {

struct SegmentSink {
  std::vector<NecWireSegment>& Out;
  int16_t Counts[MaxElements] = {};
  int32_t Card = 0;

  void Add(int element, const Vector3& from, const Vector3& to, long double radius, bool plate) {
    NecWireSegment s;
    s.From = from;
    s.To = to;
    Vector3 d;
    Subtract(to, from, d);
    s.Length = Length(d);
    s.Radius = radius;
    s.Element = static_cast<int16_t>(element);
    s.Number = ++Counts[element];
    s.Card = Card;
    s.OnPlate = plate;
    Out.push_back(s);
  }
  // `segments` pieces from `from` to `to`, each `share` of the way (equal
  // pieces when share is empty); radius k is radius[k] or the one radius.
  void AddCard(int element, const Vector3& from, const Vector3& to, int segments,
               long double radius, bool plate, long double growth = 1.0L) {
    Vector3 d;
    Subtract(to, from, d);
    // NEC grades a GC card's lengths by `growth` from one segment to the next
    // and its radii by the same factor.
    long double first = 1.0L / segments;
    if (growth != 1.0L) first = (1.0L - growth) / (1.0L - std::pow(growth, segments));
    long double at = 0, piece = first, r = radius;
    Vector3 start = from;
    for (int k = 0; k < segments; ++k) {
      at += piece;
      Vector3 end = to;
      if (k + 1 < segments) PointAlong(from, d, at, end);
      Add(element, start, end, r, plate);
      start = end;
      piece *= growth;
      r *= growth;
    }
    ++Card;
  }
};

bool ChordEndsInside(const ChordTable& table, int span, const MajorElement& plate) {
  auto inside = [&](BoundaryPointRef end) {
    return end.Span == span && end.Point > 0 && end.Point < plate.Subdivisions[span];
  };
  for (int k = 1; k <= table.ChordCount; ++k) {
    if (inside(table.ChordStart[k]) || inside(table.ChordEnd[k])) return true;
  }
  return false;
}

// A tapered wire under a plate side that chords end on is written in equal
// segments with the radius stepped per segment, so that the chord ends meet
// segment ends; elsewhere its GC card grades the segments.
bool WrittenInSteps(const SpanRef& ref) {
  for (int p = 0; p < Model.ElementCount; ++p) {
    const MajorElement& plate = Model.Elements[p];
    if (p == ref.Element || plate.IsWire()) continue;
    for (int s = 0; s < plate.NodeCount; ++s) {
      if (SameSpan(p, s, ref) && (ChordEndsInside(Model.ChordsA[p], s, plate) ||
                                  ChordEndsInside(Model.ChordsB[p], s, plate))) {
        return true;
      }
    }
  }
  return false;
}

void AddSpan(SegmentSink& sink, const SpanRef& ref, long double plateRadius) {
  const MajorElement& e = Model.Elements[ref.Element];
  const int segments = e.Subdivisions[ref.Span];
  if (segments <= 0) return;
  const Vector3& from = e.Nodes[ref.Span];
  const Vector3& to = e.Nodes[(ref.Span + 1) % e.NodeCount];
  if (!e.IsWire()) {
    sink.AddCard(ref.Element, from, to, segments, plateRadius, true);
    return;
  }
  const long double start = e.Wire.RadiusStart, end = e.Wire.RadiusEnd;
  if (segments == 1 || start == end) {
    sink.AddCard(ref.Element, from, to, segments, (start + end) / 2, false);
    return;
  }
  if (WrittenInSteps(ref)) {
    Vector3 d;
    Subtract(to, from, d);
    Vector3 begin = from;
    for (int k = 1; k <= segments; ++k) {
      Vector3 finish = to;
      if (k < segments) PointAlong(from, d, static_cast<long double>(k) / segments, finish);
      sink.Add(ref.Element, begin, finish, start + (end - start) * (k - 0.5L) / segments, false);
      begin = finish;
    }
    ++sink.Card;
    return;
  }
  // The ratio the deck's GC card carries, rounded to its 6 decimals.
  long double growth = std::exp2((1.0L / (segments - 1)) * std::log2(end / start));
  growth = std::round(growth * 1e6L) / 1e6L;
  sink.AddCard(ref.Element, from, to, segments, start, false, growth);
}

// The chords as the deck writes them: every ChordsB chord a chain of
// one-segment cards broken where it crosses a ChordsA chord, at that chord's
// next segment junction; every ChordsA chord one card of equal segments.
void AddChords(SegmentSink& sink, int i, long double radius) {
  const MajorElement& e = Model.Elements[i];
  const ChordTable& a = Model.ChordsA[i];
  const ChordTable& b = Model.ChordsB[i];
  BoundaryPoints boundary;
  BuildBoundaryPoints(e, boundary);
  int crossings[MaxChords + 1] = {};
  Vector3 direction[MaxChords + 1];
  for (int k = 1; k <= a.ChordCount; ++k) {
    Subtract(boundary.Position(a.ChordEnd[k]), boundary.Position(a.ChordStart[k]), direction[k]);
  }
  for (int j = 1; j <= b.ChordCount; ++j) {
    Vector3 from = boundary.Position(b.ChordEnd[j]);
    for (int k = 1; k <= a.ChordCount; ++k) {
      if (!SegmentsCross(boundary.Position(a.ChordStart[k]), boundary.Position(a.ChordEnd[k]),
                         boundary.Position(b.ChordStart[j]), boundary.Position(b.ChordEnd[j]))) {
        continue;
      }
      ++crossings[k];
      Vector3 point;
      PointAlong(boundary.Position(a.ChordStart[k]), direction[k],
                 static_cast<double>(crossings[k]) / a.ChordSegments[k], point);
      sink.AddCard(i, from, point, 1, radius, true);
      from = point;
    }
    sink.AddCard(i, from, boundary.Position(b.ChordStart[j]), 1, radius, true);
  }
  for (int k = 1; k <= a.ChordCount; ++k) {
    if (a.ChordSegments[k] == 0) continue;
    sink.AddCard(i, boundary.Position(a.ChordStart[k]), boundary.Position(a.ChordEnd[k]),
                 a.ChordSegments[k], radius, true);
  }
}

}  // namespace

std::vector<NecWireSegment> BuildNecSegments() {
  std::vector<NecWireSegment> segments;
  if (Model.ElementCount <= 0) return segments;
  BuildSpanList();
  // The radius the deck gives every wire of a plate, stored as it writes it.
  const long double plateRadius = static_cast<float>(Model.NominalSegmentLength / TwoPi);
  SegmentSink sink{segments};
  for (int k = 0; k < DistinctSpanCount; ++k) AddSpan(sink, DistinctSpans[k], plateRadius);
  for (int i = 0; i < Model.ElementCount; ++i) {
    if (!Model.Elements[i].IsWire()) AddChords(sink, i, plateRadius);
  }
  return segments;
}
