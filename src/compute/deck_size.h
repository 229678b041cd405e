// The size of the problem a deck gives NEC, read from its geometry cards
// before it runs, and whether its interaction matrix fits in memory.
#pragma once

#include <string>

struct DeckSize {
  long long Segments = 0;
  long long Patches = 0;
  // Unknowns of the matrix: a segment has one, a patch two.
  long long Unknowns() const { return Segments + 2 * Patches; }
  // About 16 bytes (a complex double) per matrix element.
  long long MatrixBytes() const { return 16 * Unknowns() * Unknowns(); }
};

DeckSize EstimateDeckSize(const std::string& deckText);

// "The interaction matrix of 3000 segments needs about 138 MB; 100 MB of
// memory are available." when the matrix needs more than `available` bytes;
// empty when it fits or the available memory is unknown (negative).
std::string MemoryRefusal(const DeckSize& size, long long available);
