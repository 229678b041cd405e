// The geometry section of a NEC deck: a GW card (and GC for a tapered wire)
// for every distinct span, and the chord wires of every plate element.
#pragma once

#include "model/store.h"
#include "nec/card_layout.h"

// Preconditions: the model has elements, the distinct span list is current
// and every element has been segmented. deck.PlateRadius must be set.
void WriteGeometryCards(Deck& deck);

// Opens a GW card with deck.Tag; the card stays open (no line end).
void StartWireCard(Deck& deck, int segments, const Vector3& start);
// Closes the open card at `point` with the plate radius and opens the next.
void SplitWireCard(Deck& deck, int segments, const Vector3& point);
// Closes the open card at `end` with the radius `element` calls for; a
// tapered wire of several segments is followed by its GC card.
void EndWireCard(Deck& deck, const Vector3& end, const MajorElement& element, int segments);
// The chords of a plate element, tagged deck.Tag; nothing for a wire.
void WritePlateChords(Deck& deck, const MajorElement& element, const ChordTable& a,
                      const ChordTable& b);
