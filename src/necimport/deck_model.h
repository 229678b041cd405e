// What a model takes from an imported deck: its wires as wire elements and
// the nominal segment length proposed for them.
#pragma once

#include <string>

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

// A part of a deck wire that becomes one wire element: the wire is split
// where another wire's end meets one of its inner segment boundaries (a
// junction NEC makes there), and into parts of at most 255 segments.
struct DeckPart {
  int16_t Wire = 0;          // the deck wire it is part of
  int16_t FirstSegment = 1;  // the wire's segment that is the part's first
  int16_t Segments = 1;
  DeckPoint Start, End;
};

struct DeckLayout {
  int PartCount = 0;  // Parts[0..PartCount-1], in the deck's wire order
  DeckPart Parts[MaxElements];
};

// The parts of the deck's wires; false with the reason when they are more
// than a model holds (naming their count) or a tapered wire has more
// segments than one element keeps.
bool LayOutDeckWires(const ImportedDeck& deck, DeckLayout& layout, std::string& problem);
// Wire elements 0..layout.PartCount-1 into `elements`, each keeping its
// part's segment count, not yet segmented.
void DeckElements(const ImportedDeck& deck, const DeckLayout& layout, MajorElement* elements);

// A segment as the deck names it (tag and segment number within the tag;
// tag 0: the absolute segment number) as the model's element and segment,
// both numbered as the selection screen numbers them; false when the deck
// has no such segment.
bool ModelSegmentOf(const ImportedDeck& deck, const DeckLayout& layout, long tag, long segment,
                    int& element, int& elementSegment);
