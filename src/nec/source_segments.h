// Where NEC finds a segment of a wire element. A wire whose span was
// written under an earlier element has no GW card of its own; its segments
// are those of the card that stands for it.
#pragma once

struct NecSegment {
  int Tag = 0;
  int Segment = 0;  // as NEC counts it for Tag (absolute for tag 0)
};

// Segment `segment` (from 1) of wire element `element`, by the distinct span
// list the geometry section was written from.
NecSegment LocateWireSegment(int element, int segment);

// How many segments the deck's cards of tag `tag` hold: its listed spans
// and, for a plate, its chords.
int TagSegmentCount(int tag);

// The same segment as an entry of the distinct span list (the card that
// stands for the wire) and the segment's place along that card, from 1.
struct CardSegment {
  int Entry = -1;  // -1: the wire is on no listed span
  int Along = 0;
};
CardSegment LocateCardSegment(int element, int segment);
