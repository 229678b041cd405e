// The NEC geometry plan: the wire cards the deck's geometry section gives
// NEC for the model, in deck order, and the segments NEC cuts each card
// into. The deck writer formats the cards; the checks, the selection
// screen and every "element E, segment S" to "tag, segment" question read
// the same plan.
#pragma once

#include <cstdint>
#include <vector>

#include "model/store.h"
#include "segmentation/count.h"
#include "segmentation/geometry.h"

// The radius of every wire of a plate (its sides and chords): the nominal
// segment length over 2 pi, stored as a 32-bit real.
float PlateRadius(const ModelStore& model);

// NEC's ratio of each segment's length to the previous one's on a tapered
// wire of `segments` (> 1) segments, equal to the radius ratio per segment.
Real TaperRatio(float radiusStart, float radiusEnd, int segments);

enum class CardRadius : uint8_t {
  Uniform,  // every segment has Radius
  Tapered,  // the GW card's radius is 0; its GC card grades lengths and radii by Ratio
};

// One GW card (with its GC card when tapered).
struct WireCard {
  // The extended reals first, so that the card packs into 80 bytes (the
  // plan at the mesh limits holds some 200,000 cards).
  Real Radius = 0;                       // Uniform
  Real Ratio = 1;                        // Tapered: TaperRatio, which the GC card writes to 6 decimals
  Vector3 From, To;
  float RadiusStart = 0, RadiusEnd = 0;  // Tapered: the GC card's end radii
  int32_t FirstSegment = 1;              // NEC's number of its first segment within its tag
  int16_t Tag = 0;
  int16_t Segments = 0;
  int16_t Entry = -1;                    // the span-list entry the card is part of; -1: a chord
  CardRadius Form = CardRadius::Uniform;
  bool OnPlate = false;                  // a plate's side or chord
};

// One NEC segment of a card.
struct PlannedSegment {
  Vector3 From, To;
  Vector3 Centre;
  Real Length = 0;
  Real Radius = 0;
};

// The cards NEC gets for one span-list entry: one card, or a tapered wire
// that chords end on as a run of cards of equal segments, radius stepped.
struct EntryCards {
  int16_t FirstCard = 0;
  int16_t CardCount = 0;
  int32_t Segments = 0;
};

// Which entry a wire element's segments are NEC segments of: its own, or
// the earlier element's span it lies on (Reversed: running the other way).
struct WireStanding {
  int16_t Entry = -1;
  bool Reversed = false;
  int16_t Segments = 0;  // the wire's own subdivisions
};

struct GeometryPlan {
  SpanList Spans;                  // the list the cards were planned from
  std::vector<WireCard> Cards;     // deck order: the entries, then each plate's chords
  std::vector<EntryCards> Entries; // one per span-list entry
  WireStanding Wires[MaxElements];
  int32_t TagSegments[MaxElements] = {};
  int16_t ElementCount = 0;
  int32_t SegmentCount = 0;
};

// Precondition: every element has been segmented.
GeometryPlan PlanGeometry(const ModelStore& model, const SpanList& spans);
GeometryPlan PlanGeometry(const ModelStore& model);

// The segments NEC cuts the card into, from its From end; appended to `out`.
void ExpandCard(const WireCard& card, std::vector<PlannedSegment>& out);
std::vector<PlannedSegment> ExpandCard(const WireCard& card);

// A segment as NEC names it.
struct NecSegment {
  int Tag = 0;
  int Segment = 0;  // as NEC counts it within Tag (absolute for tag 0)
};

// Segment `segment` (from 1) of wire element `element` as NEC names it: on
// the card that stands for the wire; where that card has other segments
// than the wire, the card's segment under the middle of the wire's.
NecSegment LocateWireSegment(const GeometryPlan& plan, int element, int segment);
// Where NEC places that segment: centre, length and radius.
PlannedSegment PlaceWireSegment(const GeometryPlan& plan, int element, int segment);
// How many segments the cards of tag `tag` hold.
int TagSegmentCount(const GeometryPlan& plan, int tag);
