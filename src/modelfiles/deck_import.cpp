#include "modelfiles/deck_import.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include "model/store.h"
#include "modelfiles/loaded_segmentation.h"
#include "necimport/deck_model.h"
#include "platform/files.h"
#include "segmentation/geometry.h"

namespace {

// The deck and the records of one import, read and segmented before the
// store takes them.
struct DeckRecords {
  ImportedDeck Deck;
  DeckLayout Layout;
  MajorElement Records[MaxElements];
  ChordTable ChordsA[MaxElements];
  ChordTable ChordsB[MaxElements];
};

std::string MetresText(float length) {
  std::ostringstream text;
  text << length;
  return text.str();
}

}  // namespace

std::string WiresText(int count) { return std::to_string(count) + (count == 1 ? " wire" : " wires"); }

bool ReadDeckFile(const std::string& path, ImportedDeck& deck, std::string& problem) {
  std::string text;
  if (!ReadWholeFile(path, text)) {
    problem = path + " cannot be read";
    return false;
  }
  DeckProblem fault;
  if (!ReadNecDeck(text, deck, fault)) {
    problem = path + ", " + DeckProblemText(fault);
    return false;
  }
  return true;
}

bool SegmentDeckWires(const ImportedDeck& deck, float length, bool recut, DeckLayout& layout,
                      MajorElement* records, ChordTable* a, ChordTable* b, bool& needsLonger,
                      std::string& problem) {
  if (recut) {
    // One element per wire, as the parts of a layout without splits.
    layout.PartCount = deck.WireCount;
    for (int i = 0; i < deck.WireCount; ++i) {
      layout.Parts[i] = {static_cast<int16_t>(i), 1, static_cast<int16_t>(deck.Wires[i].Segments),
                         deck.Wires[i].Start, deck.Wires[i].End};
    }
    DeckElements(deck, records);
  } else {
    if (!LayOutDeckWires(deck, layout, problem)) return false;
    DeckElements(deck, layout, records);
  }
  const LoadedSegmentation segmentation =
      SegmentLoadedElements(records, a, b, layout.PartCount, length);
  needsLonger = segmentation.NeedsLonger;
  if (!segmentation.Refused) return true;
  problem = "wire " + std::to_string(segmentation.Element) + " of line " +
            std::to_string(deck.Wires[layout.Parts[segmentation.Element].Wire].Line) +
            (segmentation.Reason.empty() ? " does not fit even at a nominal segment length of 90 m"
                                         : " cannot be segmented: " + segmentation.Reason);
  return false;
}

bool ImportDeckAsModel(const std::string& path, float length, DeckImportSummary& summary,
                       std::string& problem) {
  const auto allocated = std::make_unique<DeckRecords>();
  DeckRecords& batch = *allocated;
  if (!ReadDeckFile(path, batch.Deck, problem)) return false;
  const ImportedDeck& deck = batch.Deck;
  const bool recut = length > 0;
  if (!recut) length = ProposedSegmentLength(deck);
  bool needsLonger = false;
  if (!SegmentDeckWires(deck, length, recut, batch.Layout, batch.Records, batch.ChordsA,
                        batch.ChordsB, needsLonger, problem)) {
    problem = path + ", " + problem;
    return false;
  }
  if (needsLonger) {
    problem = path + ": a wire needs more than " + std::to_string(MaxSubdivisions) +
              " segments at a nominal segment length of " + MetresText(length) + " m";
    return false;
  }
  const int count = batch.Layout.PartCount;
  ReplaceModelElements(batch.Records, batch.ChordsA, batch.ChordsB, count, length);
  summary = {deck.WireCount, count, deck.SegmentTotal, deck.Ground};
  return true;
}
