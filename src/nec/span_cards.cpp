/*
 * Works out how the card of a distinct span is cut into segments and where each one lies.
 * KindOfSpanCard picks even, graded or stepped from the wire's radii and the plates' chords, and
 * PlaceOnSpanCard follows that choice: a geometric series for graded cards, equal fractions for
 * the rest. Both read the global Model, so its subdivisions and chord tables have to be filled in
 * first.
 */
#include "nec/span_cards.h"

#include <cmath>

namespace {

// More than one segment is required because TaperRatio divides by segments - 1.
bool IsTapered(const MajorElement& element, int segments) {
  return element.IsWire() && segments > 1 &&
         element.Wire.RadiusStart != element.Wire.RadiusEnd;
}

// Points 0 and Subdivisions[span] are the corners, so both comparisons are strict.
bool EndsInside(BoundaryPointRef end, int span, const MajorElement& plate) {
  return end.Span == span && end.Point > 0 && end.Point < plate.Subdivisions[span];
}

bool ChordsEndInside(const ChordTable& table, int span, const MajorElement& plate) {
  for (int k = 1; k <= table.ChordCount; ++k) {
    if (EndsInside(table.ChordStart[k], span, plate) || EndsInside(table.ChordEnd[k], span, plate)) {
      return true;
    }
  }
  return false;
}

// The ratio as the GC card writes it, six decimals: what NEC grades with.
Real WrittenRatio(const MajorElement& wire, int segments) {
  return std::round(TaperRatio(wire.Wire.RadiusStart, wire.Wire.RadiusEnd, segments) * 1e6L) /
         1e6L;
}

}  // namespace

// The ratio is the (segments - 1)th root of the radius quotient: radii 1 and 4 over 3 segments
// give 2.
Real TaperRatio(float radiusStart, float radiusEnd, int segments) {
  return std::exp2((1.0L / (segments - 1)) *
                   std::log2(static_cast<Real>(radiusEnd) / static_cast<Real>(radiusStart)));
}

bool ChordsEndInsideSpan(const SpanRef& span) {
  for (int p = 0; p < Model.ElementCount; ++p) {
    const MajorElement& plate = Model.Elements[p];
    if (p == span.Element || plate.IsWire()) continue;
    for (int s = 0; s < plate.NodeCount; ++s) {
      if (!SameSpan(p, s, span)) continue;
      if (ChordsEndInside(Model.ChordsA[p], s, plate) ||
          ChordsEndInside(Model.ChordsB[p], s, plate)) {
        return true;
      }
    }
  }
  return false;
}

SpanCardKind KindOfSpanCard(const SpanRef& span) {
  const MajorElement& element = Model.Elements[span.Element];
  if (!IsTapered(element, element.Subdivisions[span.Span])) return SpanCardKind::Even;
  return ChordsEndInsideSpan(span) ? SpanCardKind::Stepped : SpanCardKind::Graded;
}

Real SteppedRadius(const MajorElement& wire, int index, int segments) {
  const Real start = wire.Wire.RadiusStart;
  return start + (wire.Wire.RadiusEnd - start) * (index - 0.5L) / segments;
}

SegmentPlace PlaceOnSpanCard(const SpanRef& span, int along) {
  const MajorElement& element = Model.Elements[span.Element];
  const int segments = element.Subdivisions[span.Span];
  const Vector3& from = element.Nodes[span.Span];
  Vector3 direction;
  Subtract(element.Nodes[(span.Span + 1) % element.NodeCount], from, direction);
  const Real length = Length(direction);
  // Fractions of the card's length at the segment's two ends.
  Real before = static_cast<Real>(along - 1) / segments;
  Real after = static_cast<Real>(along) / segments;
  if (KindOfSpanCard(span) == SpanCardKind::Graded) {
    const Real ratio = WrittenRatio(element, segments);
    // Rounding to six decimals can give exactly 1 for nearly equal radii; whole would then be 0,
    // so the equal fractions stay.
    if (ratio != 1.0L) {
      // Ratio 2 over 3 segments: whole is -7, and segment 2 runs from 1/7 to 3/7 of the length.
      const Real whole = 1.0L - std::pow(ratio, segments);
      before = (1.0L - std::pow(ratio, along - 1)) / whole;
      after = (1.0L - std::pow(ratio, along)) / whole;
    }
  }
  SegmentPlace place;
  PointAlong(from, direction, (before + after) / 2, place.Centre);
  place.Length = (after - before) * length;
  return place;
}
