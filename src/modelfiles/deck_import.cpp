/*
 * Turns a NEC deck into the wire elements and the electrical half of the model store.
 * ImportDeckAsModel reads the deck, then lays out and segments its wires in a separate batch, and
 * replaces the store only when that has succeeded. The deck's electrical cards follow last,
 * because they are placed on elements the store must already hold.
 */
#include "modelfiles/deck_import.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include "model/store.h"
#include "modelfiles/loaded_segmentation.h"
#include "necimport/deck_model.h"
#include "necimport/deck_program.h"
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

// Stream output drops trailing zeros, so half a metre reads "0.5" where std::to_string would give
// "0.500000".
std::string MetresText(float length) {
  std::ostringstream text;
  text << length;
  return text.str();
}

}  // namespace

std::string WiresText(int count) { return std::to_string(count) + (count == 1 ? " wire" : " wires"); }

bool ReadDeckFile(const std::string& path, ImportedDeck& deck, std::string& problem) {
  std::string text;
  return ReadDeckFile(path, deck, text, problem);
}

bool ReadDeckFile(const std::string& path, ImportedDeck& deck, std::string& text, std::string& problem) {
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
  // Set on success too: a wire that needs a longer nominal length is not a refusal here, and the
  // caller decides what to do about it.
  needsLonger = segmentation.NeedsLonger;
  if (!segmentation.Refused) return true;
  // The refused element is a part of a wire, so the layout leads back to the wire and its deck
  // line.
  problem = "wire " + std::to_string(segmentation.Element) + " of line " +
            std::to_string(deck.Wires[layout.Parts[segmentation.Element].Wire].Line) +
            (segmentation.Reason.empty() ? " does not fit even at a nominal segment length of 90 m"
                                         : " cannot be segmented: " + segmentation.Reason);
  return false;
}

std::string KeptItemsText(const ElectricalModel& e) {
  std::vector<std::string> parts;
  auto count = [&](int n, const char* one, const char* many) {
    if (n > 0) parts.push_back(std::to_string(n) + " " + (n == 1 ? one : many));
  };
  count(e.SourceCount, "source", "sources");
  count(e.LoadCount, "load", "loads");
  count(e.LineCount, "transmission line", "transmission lines");
  if (e.Material.Kind != MaterialKind::Perfect) parts.push_back("the wire conductivity");
  if (e.Ground.Kind == GroundKind::Perfect) parts.push_back("a perfect ground");
  if (e.Ground.Kind == GroundKind::RealGround) {
    parts.push_back(e.Ground.Radials > 0 ? "a real ground with " + std::to_string(e.Ground.Radials) + " radials"
                                         : "a real ground");
  }
  if (e.ProposedMHz > 0) {
    std::ostringstream mhz;
    mhz << e.ProposedMHz;
    parts.push_back(mhz.str() + " MHz");
  }
  std::string text;
  for (size_t k = 0; k < parts.size(); ++k) {
    // With "2 sources", "3 loads" and "14.2 MHz" the separators are nothing, ", " and " and ",
    // which gives "2 sources, 3 loads and 14.2 MHz".
    text += (k == 0 ? "" : k + 1 == parts.size() ? " and " : ", ") + parts[k];
  }
  return text;
}

void TakeDeckProgram(const std::string& text, const ImportedDeck& deck, const DeckLayout& layout,
                     std::vector<std::string>& warnings) {
  const auto items = std::make_unique<ElectricalModel>();
  ReadDeckProgram(text, deck, layout, *items, warnings);
  Model.Electrical = *items;
  // The items were placed by the deck's layout; where the store's elements were cut into another
  // number of segments, as a recut can do, they have to move.
  FollowSegmentation();
}

bool ImportDeckAsModel(const std::string& path, float length, DeckImportSummary& summary,
                       std::string& problem) {
  // The batch holds 160 records and 320 chord tables beside the deck, so it lives on the heap
  // instead of the stack.
  const auto allocated = std::make_unique<DeckRecords>();
  DeckRecords& batch = *allocated;
  std::string text;
  if (!ReadDeckFile(path, batch.Deck, text, problem)) return false;
  const ImportedDeck& deck = batch.Deck;
  const bool recut = length > 0;
  // From here on `length` is set in both modes, so `recut` has to be worked out before this line.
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
  // Nothing after this call can fail the import; a check that may refuse the deck belongs above
  // it.
  ReplaceModelElements(batch.Records, batch.ChordsA, batch.ChordsB, count, length);
  // The assignment also empties the warnings of an earlier import, so it must come before
  // TakeDeckProgram adds new ones.
  summary = {deck.WireCount, count, deck.SegmentTotal, deck.Ground, {}};
  TakeDeckProgram(text, deck, batch.Layout, summary.Warnings);
  return true;
}
