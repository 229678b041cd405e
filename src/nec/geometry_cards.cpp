/*
 * Writes the model's wires as GW cards, with GC cards for tapered ones. The distinct spans come
 * first in list order and the chords of the plates after them, so the segment numbers that
 * source_segments.cpp derives from the span list are not shifted by chords. A card is built in
 * steps: StartWireCard leaves it open after the start point, and SplitWireCard or EndWireCard adds
 * the end point and radius. deck.Tag must hold the element's index before a card is started.
 */
#include "nec/geometry_cards.h"

#include <cmath>

#include "nec/span_cards.h"
#include "segmentation/count.h"
#include "segmentation/geometry.h"
#include "segmentation/segment.h"

namespace {

// Puts a separator before each coordinate and none after the last, so the caller writes one before
// the next field.
void WritePoint(Deck& deck, const Vector3& p) {
  WriteSeparator(deck);
  WriteReal(deck, p.x, 5);
  WriteSeparator(deck);
  WriteReal(deck, p.y, 5);
  WriteSeparator(deck);
  WriteReal(deck, p.z, 5);
}

// The GC card completes the GW card just before it, so no other card may come between them.
void WriteTaperCard(Deck& deck, float radiusStart, float radiusEnd, int segments) {
  const Real ratio = TaperRatio(radiusStart, radiusEnd, segments);
  WriteMnemonic(deck, "GC");
  WriteFirstInteger(deck, 0);
  WriteSeparator(deck);
  WriteInteger(deck, 0);
  WriteSeparator(deck);
  WriteReal(deck, ratio, 6);
  WriteSeparator(deck);
  WriteReal(deck, radiusStart, 6);
  WriteSeparator(deck);
  WriteReal(deck, radiusEnd, 6);
  EndCard(deck);
}

// A tapered wire that chords end on, in equal segments so that every chord
// end meets a segment end: one card per run of segments whose radius, taken
// at each segment's centre, is written alike.
void WriteSteppedWire(Deck& deck, const MajorElement& wire, int segments) {
  // Spans the whole wire, so a fraction of it from 0 to 1 gives a point on the wire.
  Vector3 direction;
  Subtract(wire.Nodes[1], wire.Nodes[0], direction);
  // Compares radii in units of the sixth decimal, the last one written: 0.0010001 and 0.0010004
  // both give 1000 and share a card.
  auto written = [&](int index) { return std::llround(SteppedRadius(wire, index, segments) * 1e6L); };
  // The two ends are taken from the nodes themselves, so rounding in the interpolation cannot move
  // them off the wires they join.
  auto pointAt = [&](int index) {
    if (index == 0) return wire.Nodes[0];
    if (index == segments) return wire.Nodes[1];
    Vector3 point;
    PointAlong(wire.Nodes[0], direction, static_cast<double>(index) / segments, point);
    return point;
  };
  // If five segments have written radii 3, 3, 2, 2, 1, the cards cover segments 1-2, 3-4 and 5,
  // and each starts at the point where the one before ended.
  for (int first = 1; first <= segments;) {
    int run = 1;
    while (first + run <= segments && written(first + run) == written(first)) ++run;
    StartWireCard(deck, run, pointAt(first - 1));
    WritePoint(deck, pointAt(first - 1 + run));
    WriteSeparator(deck);
    WriteReal(deck, SteppedRadius(wire, first, segments), 6);
    EndCard(deck);
    first += run;
  }
}

}  // namespace

void StartWireCard(Deck& deck, int segments, const Vector3& start) {
  WriteMnemonic(deck, "GW");
  WriteFirstInteger(deck, deck.Tag);
  WriteSeparator(deck);
  WriteInteger(deck, segments);
  WritePoint(deck, start);
}

void SplitWireCard(Deck& deck, int segments, const Vector3& point) {
  WritePoint(deck, point);
  WriteSeparator(deck);
  WriteReal(deck, deck.PlateRadius, 6);
  EndCard(deck);
  StartWireCard(deck, segments, point);
}

void EndWireCard(Deck& deck, const Vector3& end, const MajorElement& element, int segments) {
  WritePoint(deck, end);
  WriteSeparator(deck);
  if (!element.IsWire()) {
    WriteReal(deck, deck.PlateRadius, 6);
    EndCard(deck);
    return;
  }
  float radiusStart = element.Wire.RadiusStart;
  float radiusEnd = element.Wire.RadiusEnd;
  // One segment cannot be graded, so it gets the mean radius: 0.001 and 0.003 give 0.002. Equal
  // radii pass through the mean unchanged.
  if (segments == 1 || radiusStart == radiusEnd) {
    WriteReal(deck, (static_cast<Real>(radiusStart) + radiusEnd) / 2, 6);
    EndCard(deck);
    return;
  }
  // In NEC a zero radius on a GW card announces that a GC card with the taper follows.
  WriteReal(deck, 0.0L, 6);
  EndCard(deck);
  WriteTaperCard(deck, radiusStart, radiusEnd, segments);
}

void WritePlateChords(Deck& deck, const MajorElement& element, const ChordTable& a,
                      const ChordTable& b) {
  if (element.NodeCount <= 2) return;
  BoundaryPoints boundary;
  BuildBoundaryPoints(element, boundary);
  // Crossings met so far on each ChordsA chord, kept across all ChordsB chords; index 0 is unused,
  // as the chord tables count from 1.
  int crossings[MaxChords + 1] = {};
  Vector3 direction[MaxChords + 1];
  for (int k = 1; k <= a.ChordCount; ++k) {
    Subtract(boundary.Position(a.ChordEnd[k]), boundary.Position(a.ChordStart[k]), direction[k]);
  }
  // Each ChordsB chord runs from its end towards its start, the side on
  // which the ChordsA chords begin in table order, so the break points
  // follow one another along the chain.
  for (int j = 1; j <= b.ChordCount; ++j) {
    const Vector3 from = boundary.Position(b.ChordEnd[j]);
    const Vector3 to = boundary.Position(b.ChordStart[j]);
    StartWireCard(deck, 1, from);
    for (int k = 1; k <= a.ChordCount; ++k) {
      if (!SegmentsCross(boundary.Position(a.ChordStart[k]), boundary.Position(a.ChordEnd[k]),
                         boundary.Position(b.ChordStart[j]), boundary.Position(b.ChordEnd[j]))) {
        continue;
      }
      // The crossing's break point is a segment junction of the ChordsA
      // chord, so both chords meet at a NEC junction.
      ++crossings[k];
      Vector3 point;
      // On a ChordsA chord of 4 segments the first crossing lies at 1/4 of its length and the
      // second at 2/4, whatever the exact point of intersection.
      PointAlong(boundary.Position(a.ChordStart[k]), direction[k],
                 static_cast<double>(crossings[k]) / a.ChordSegments[k], point);
      SplitWireCard(deck, 1, point);
    }
    EndWireCard(deck, to, element, 1);
  }
  // These chords need no splitting, because their equal segments already end at the break points
  // used above.
  for (int k = 1; k <= a.ChordCount; ++k) {
    StartWireCard(deck, a.ChordSegments[k], boundary.Position(a.ChordStart[k]));
    EndWireCard(deck, boundary.Position(a.ChordEnd[k]), element, a.ChordSegments[k]);
  }
}

void WriteGeometryCards(Deck& deck) {
  for (int k = 0; k < DistinctSpanCount; ++k) {
    const SpanRef& ref = DistinctSpans[k];
    const MajorElement& element = Model.Elements[ref.Element];
    int segments = element.Subdivisions[ref.Span];
    deck.Tag = ref.Element;
    if (KindOfSpanCard(ref) == SpanCardKind::Stepped) {
      WriteSteppedWire(deck, element, segments);
      continue;
    }
    StartWireCard(deck, segments, element.Nodes[ref.Span]);
    // The last span of a plate closes its outline: with 4 nodes, span 3 runs from node 3 to node
    // 0.
    EndWireCard(deck, element.Nodes[(ref.Span + 1) % element.NodeCount], element, segments);
  }
  for (int i = 0; i < Model.ElementCount; ++i) {
    deck.Tag = i;
    WritePlateChords(deck, Model.Elements[i], Model.ChordsA[i], Model.ChordsB[i]);
  }
}
