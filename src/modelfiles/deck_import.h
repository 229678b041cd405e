// Importing the geometry of a NEC deck as wire elements of the model.
#pragma once

#include <string>
#include <vector>

#include "necimport/deck_model.h"
#include "necimport/deck_reader.h"

// What an import tells the user once the model's length is settled.
struct DeckImportSummary {
  int Wires = 0;
  int Elements = 0;       // the model's wire elements made of them
  long DeckSegments = 0;  // NEC's segments of the deck
  DeckGround Ground = DeckGround::NotStated;
  // The cards after GE a model does not hold: "NT on line 9: ...".
  std::vector<std::string> Warnings;
};

// What the deck's cards after GE gave the model: "2 sources, 3 loads,
// 14.2 MHz proposed", "" for nothing.
std::string KeptItemsText(const ElectricalModel& electrical);
// The deck's cards after GE into the model's electrical half, on the
// elements `layout` made of its wires (the store holds them, segmented);
// the cards it cannot hold are added to `warnings`.
void TakeDeckProgram(const std::string& text, const ImportedDeck& deck, const DeckLayout& layout,
                     std::vector<std::string>& warnings);

// "1 wire", "2 wires".
std::string WiresText(int count);

// Reads the deck at `path`; false with the reason ("path, line 7, SP: ...").
bool ReadDeckFile(const std::string& path, ImportedDeck& deck, std::string& problem);
// The same, keeping the deck's text.
bool ReadDeckFile(const std::string& path, ImportedDeck& deck, std::string& text, std::string& problem);
// The model's wire elements from the deck, segmented at `length`; false
// with the reason when one cannot be segmented at it. Each wire keeps its
// deck's segments, split at its junctions (`layout` tells the parts), or,
// with `recut`, becomes one element cut at `length`.
bool SegmentDeckWires(const ImportedDeck& deck, float length, bool recut, DeckLayout& layout,
                      MajorElement* records, ChordTable* a, ChordTable* b, bool& needsLonger,
                      std::string& problem);
// The model store replaced by the deck's wires; `length` 0 keeps each
// wire's segments (the nominal length is the deck's median segment
// length), another cuts every wire at it. False with the reason, the
// store as it was.
bool ImportDeckAsModel(const std::string& path, float length, DeckImportSummary& summary,
                       std::string& problem);
