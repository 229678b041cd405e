/*
 * Builds small wire models in the global Model and writes them out as NEC decks. StartModel comes
 * first, since it empties the store; wires are added next, and Source and DeckText then read the
 * result. Both rebuild the span list themselves, so wires may be added between calls.
 */
#include "tests/checks/check_models.h"

#include "nec/card_layout.h"
#include "nec/control_statements.h"
#include "nec/excitation_selection.h"
#include "nec/geometry_cards.h"
#include "nec/source_segments.h"
#include "segmentation/count.h"
#include "segmentation/geometry.h"
#include "tests/nec/test_models.h"

void StartModel(float nominalLength) {
  ResetModelStore();
  Model.NominalSegmentLength = nominalLength;
  Model.SegmentLengthGiven = true;
}

int AddDipole(float z, float radius) {
  // Half of the 29 MHz wavelength; L a hair above a seventeenth of it.
  Model.NominalSegmentLength = 5.1688f / 17 * 1.0001f;
  return AddWire({0, 0, z - 2.5844f}, {0, 0, z + 2.5844f}, radius, radius);
}

SourceChoice Source(int element, int segment) {
  BuildSpanList();
  const NecSegment at = LocateWireSegment(element, segment);
  return {static_cast<int16_t>(element), static_cast<int16_t>(segment), at.Tag, at.Segment};
}

std::string DeckText(int ground, const ComputationChoice& computation) {
  BuildSpanList();
  Deck deck;
  deck.Layout = CommaLayout();
  // Makes the circumference equal to one nominal segment length: 0.3 m gives a radius of about
  // 0.048 m.
  deck.PlateRadius = static_cast<float>(Model.NominalSegmentLength / TwoPi);
  deck.Text = "CM\r\nCE\r\n";
  WriteGeometryCards(deck);
  WriteFlagCard(deck, "GE", ground);
  if (ground != 0) WriteFlagCard(deck, "GN", 1);
  WriteFlagCard(deck, "PT", -1);
  WriteFrequencyCard(deck, computation.Megahertz);
  ExcitationList list;
  for (const SourceChoice& s : computation.Sources) {
    list.Entries[list.Count++] = {static_cast<uint8_t>(s.Element), s.Segment, 1.0, 0.0};
  }
  // For coupling each source is excited and run alone; otherwise all sources act together in one
  // pattern cut.
  if (computation.Coupling) {
    WriteCouplingCards(deck, list);
    for (int k = 0; k < list.Count; ++k) {
      WriteExcitationCard(deck, list, k);
      WriteFlagCard(deck, "XQ", 0);
    }
  } else if (list.Count > 0) {
    for (int k = 0; k < list.Count; ++k) WriteExcitationCard(deck, list, k);
    WritePhiCutCard(deck, ground == 0 ? 180 : 90, 0);
  }
  WriteMnemonic(deck, "EN");
  EndCard(deck);
  return deck.Text;
}
