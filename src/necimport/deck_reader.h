// Reads the geometry of a NEC deck into wires a model can hold: GW wires
// (tapered by a GC card), the straight segments of GA arcs and GH helices,
// GM, GR and GX copies with their tag increments, GS scaling, up to GE.
// Pure: it reads text and fills a record.
#pragma once

#include <string>
#include <string_view>

#include "model/store.h"

struct DeckPoint {
  long double X = 0, Y = 0, Z = 0;
};

struct DeckWire {
  DeckPoint Start, End;
  long double RadiusStart = 0, RadiusEnd = 0;
  int Segments = 1;           // NEC's segments of the wire
  long double SegmentRatio = 1;  // RDEL: a segment's length over the one before
  long Tag = 0;
  int Line = 0;               // the card that made the wire (or its original)
};

enum class DeckGround { NotStated, Absent, Connected, Isolated };

struct ImportedDeck {
  int WireCount = 0;  // Wires[0..WireCount-1]
  DeckWire Wires[MaxElements];
  long SegmentTotal = 0;  // NEC's segments of all wires
  DeckGround Ground = DeckGround::NotStated;
};

struct DeckProblem {
  int Line = 0;          // counted from 1; 0 for the deck as a whole
  std::string Card;      // the mnemonic, "" for the deck as a whole
  std::string Reason;
  long WireCount = 0;    // for too many wires: the deck's wires
};

// The most NEC segments one wire, arc or helix of a deck may have; NEC's
// matrix of that many segments is far beyond what it is run with.
constexpr long MaxWireSegments = 10000;
// The most wires a deck may make before it is refused outright as far
// beyond a model.
constexpr long MaxCountedWires = 1000000;

// False, with the problem, when the deck holds something a model cannot
// hold or nec2c would refuse; `deck` is then of no use.
bool ReadNecDeck(std::string_view text, ImportedDeck& deck, DeckProblem& problem);

// The segments and patches NEC builds from a deck's geometry cards, read
// as ReadNecDeck reads them (GM's first tag included) but with patches
// counted and without the limits of a model. False when a card stops the
// reading (one nec2c would refuse too, or one never counted, GF); the
// counts are then those before it.
struct DeckStructureCount {
  long long Segments = 0;
  long long Patches = 0;
};
bool CountDeckStructure(std::string_view text, DeckStructureCount& count);

// "line 7, SP: surface patches cannot be imported" and the like.
std::string DeckProblemText(const DeckProblem& problem);
// "no GE card", "no ground plane", "a ground plane connected to the wires"...
std::string GroundText(DeckGround ground);
