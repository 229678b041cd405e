/*
 * Writes the plan's wires in plan order, each as a GW card, with the GC card of a tapered wire
 * directly after it. Coordinates carry 5 decimals, radii and the ratio 6.
 */
#include "nec/geometry_cards.h"

namespace {

void WritePoint(Deck& deck, const Vector3& p) {
  WriteSeparator(deck);
  WriteReal(deck, p.x, 5);
  WriteSeparator(deck);
  WriteReal(deck, p.y, 5);
  WriteSeparator(deck);
  WriteReal(deck, p.z, 5);
}

void WriteTaperCard(Deck& deck, const WireCard& card) {
  WriteMnemonic(deck, "GC");
  WriteFirstInteger(deck, 0);
  WriteSeparator(deck);
  WriteInteger(deck, 0);
  WriteSeparator(deck);
  WriteReal(deck, card.Ratio, 6);
  WriteSeparator(deck);
  WriteReal(deck, card.RadiusStart, 6);
  WriteSeparator(deck);
  WriteReal(deck, card.RadiusEnd, 6);
  EndCard(deck);
}

void WriteWireCard(Deck& deck, const WireCard& card) {
  WriteMnemonic(deck, "GW");
  WriteFirstInteger(deck, card.Tag);
  WriteSeparator(deck);
  WriteInteger(deck, card.Segments);
  WritePoint(deck, card.From);
  WritePoint(deck, card.To);
  WriteSeparator(deck);
  // A zero radius tells NEC that a GC card follows with the taper, so the two cards must stay
  // together and agree.
  WriteReal(deck, card.Form == CardRadius::Tapered ? 0.0L : card.Radius, 6);
  EndCard(deck);
  if (card.Form == CardRadius::Tapered) WriteTaperCard(deck, card);
}

}  // namespace

void WriteGeometryCards(Deck& deck, const GeometryPlan& plan) {
  for (const WireCard& card : plan.Cards) WriteWireCard(deck, card);
}
