// What a model takes from an imported deck: its wires as wire elements and
// the nominal segment length proposed for them.
#pragma once

#include "model/store.h"
#include "necimport/deck_reader.h"

// The median length of the deck's NEC segments (the mean of the two middle
// ones for an even count).
long double MedianSegmentLength(const ImportedDeck& deck);
// The shortest length proposed: the dialog's field shows four decimals.
constexpr float ShortestProposedLength = 0.0001f;
// The median rounded to three significant digits, within the lengths the
// nominal segment length dialog shows and takes.
float ProposedSegmentLength(const ImportedDeck& deck);
// Wire elements 0..deck.WireCount-1 into `elements`, not yet segmented.
void DeckElements(const ImportedDeck& deck, MajorElement* elements);
