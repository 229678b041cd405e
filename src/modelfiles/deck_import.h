// Importing the geometry of a NEC deck as wire elements of the model.
#pragma once

#include <string>

#include "necimport/deck_reader.h"

// What an import tells the user once the model's length is settled.
struct DeckImportSummary {
  int Wires = 0;
  long DeckSegments = 0;  // NEC's segments of the deck
  DeckGround Ground = DeckGround::NotStated;
};

// "1 wire", "2 wires".
std::string WiresText(int count);

// Reads the deck at `path`; false with the reason ("path, line 7, SP: ...").
bool ReadDeckFile(const std::string& path, ImportedDeck& deck, std::string& problem);
// The model's wire elements from the deck, segmented at `length`; false
// with the reason when one cannot be segmented at it.
bool SegmentDeckWires(const ImportedDeck& deck, float length, MajorElement* records, ChordTable* a,
                      ChordTable* b, bool& needsLonger, std::string& problem);
// The model store replaced by the deck's wires cut at `length` (0: the
// median segment length of the deck); false with the reason, the store
// as it was.
bool ImportDeckAsModel(const std::string& path, float length, DeckImportSummary& summary,
                       std::string& problem);
