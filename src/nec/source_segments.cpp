/*
 * Translates a wire's own segment number into the card and the number under which NEC knows that
 * segment. Coincident spans share one card, so a wire may be represented by an earlier element's
 * entry in the distinct span list, which must be current. LocateCardSegment finds the place on the
 * card, and LocateWireSegment adds the segments of the same tag that come before it.
 */
#include "nec/source_segments.h"

#include "model/store.h"
#include "segmentation/count.h"
#include "segmentation/geometry.h"

namespace {

// Prefers the element's own entry; otherwise it takes an earlier element's coincident span and
// sets `reversed` if the two start at different ends. Returns -1 if neither exists.
int StandingEntry(int element, bool& reversed) {
  reversed = false;
  for (int k = 0; k < DistinctSpanCount; ++k) {
    if (DistinctSpans[k].Element == element) return k;
  }
  const MajorElement& wire = Model.Elements[element];
  for (int k = 0; k < DistinctSpanCount && DistinctSpans[k].Element < element; ++k) {
    const SpanRef& ref = DistinctSpans[k];
    if (!SameSpan(element, 0, ref)) continue;
    reversed = !SamePoint(wire.Nodes[0], Model.Elements[ref.Element].Nodes[ref.Span]);
    return k;
  }
  return -1;
}

}  // namespace

CardSegment LocateCardSegment(int element, int segment) {
  bool reversed = false;
  int standing = StandingEntry(element, reversed);
  if (standing < 0) return {-1, segment};
  const SpanRef& ref = DistinctSpans[standing];
  int cardSegments = Model.Elements[ref.Element].Subdivisions[ref.Span];
  int wireSegments = Model.Elements[element].Subdivisions[0];
  int along = segment;
  if (cardSegments != wireSegments && wireSegments > 0) {
    // The card's segment under the middle of the wire's segment.
    along = static_cast<int>((segment - 0.5L) / wireSegments * cardSegments) + 1;
    if (along > cardSegments) along = cardSegments;
  }
  // Turned round last, in the card's own count: on a card of 3 segments, 3 becomes 1.
  if (reversed) along = cardSegments + 1 - along;
  return {standing, along};
}

NecSegment LocateWireSegment(int element, int segment) {
  const CardSegment card = LocateCardSegment(element, segment);
  if (card.Entry < 0) return {element, segment};
  const SpanRef& ref = DistinctSpans[card.Entry];
  // NEC counts the segment among all segments of the tag, in deck order; for
  // tag 0 that count is the absolute number, because element 0's cards open
  // the deck.
  int before = 0;
  // With earlier spans of 4 and 6 segments under the same tag, segment 2 of this card is number
  // 12.
  for (int k = 0; k < card.Entry; ++k) {
    if (DistinctSpans[k].Element == ref.Element) {
      before += Model.Elements[ref.Element].Subdivisions[DistinctSpans[k].Span];
    }
  }
  return {ref.Element, before + card.Along};
}

int TagSegmentCount(int tag) {
  int count = 0;
  for (int k = 0; k < DistinctSpanCount; ++k) {
    if (DistinctSpans[k].Element == tag) count += Model.Elements[tag].Subdivisions[DistinctSpans[k].Span];
  }
  // Chords belong to plates only, and their tables count from 1.
  if (Model.Elements[tag].IsWire()) return count;
  for (const ChordTable* table : {&Model.ChordsA[tag], &Model.ChordsB[tag]}) {
    for (int k = 1; k <= table->ChordCount; ++k) count += table->ChordSegments[k];
  }
  return count;
}
