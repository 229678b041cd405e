// Arbitrary text as a NEC deck: whatever the reader accepts must be wires a
// model holds, and their segmentation at the proposed length must not fail
// in any way but a refusal.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/store.h"
#include "modelfiles/deck_import.h"
#include "necimport/deck_model.h"
#include "necimport/deck_reader.h"

namespace {
ImportedDeck Deck;
DeckLayout Layout;
MajorElement Records[MaxElements];
ChordTable ChordsA[MaxElements];
ChordTable ChordsB[MaxElements];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  DeckProblem problem;
  if (!ReadNecDeck(text, Deck, problem)) {
    if (problem.Reason.empty()) __builtin_trap();
    return 0;
  }
  if (Deck.WireCount < 1 || Deck.WireCount > MaxElements) __builtin_trap();
  const float length = ProposedSegmentLength(Deck);
  if (!(length > 0) || length > 90) __builtin_trap();
  bool needsLonger = false;
  std::string reason;
  SegmentDeckWires(Deck, length, false, Layout, Records, ChordsA, ChordsB, needsLonger, reason);
  return 0;
}
