// How the card written for a distinct span divides it into NEC segments.
#pragma once

#include "model/store.h"
#include "segmentation/count.h"
#include "segmentation/geometry.h"

enum class SpanCardKind {
  Even,     // one GW card of equal segments and one radius
  Graded,   // a tapered wire: GW with its GC card, NEC grades the lengths
  Stepped,  // a tapered wire that chords end on: equal segments, radius stepped
};

// NEC's ratio of each segment's length to the previous one's on a tapered
// wire of `segments` (> 1) segments, equal to the radius ratio per segment.
Real TaperRatio(float radiusStart, float radiusEnd, int segments);
// Whether a chord of a plate ends inside the span (not at its corners): the
// plate side that lies on it.
bool ChordsEndInsideSpan(const SpanRef& span);
SpanCardKind KindOfSpanCard(const SpanRef& span);
// Radius at the centre of segment `index` (from 1) of `segments` equal
// segments of a tapered wire.
Real SteppedRadius(const MajorElement& wire, int index, int segments);

// Where NEC places segment `along` (from 1) of the span's card.
struct SegmentPlace {
  Vector3 Centre;
  Real Length = 0;
};
SegmentPlace PlaceOnSpanCard(const SpanRef& span, int along);
