#include "checks/nec_segments.h"

#include "checks/parallel_parts.h"

NecSegments BuildNecSegments(const GeometryPlan& plan, int parts) {
  // Where each card's segments go, and the wire it is part of: the cards of
  // one span are one wire; every chord card is its own.
  const size_t cards = plan.Cards.size();
  std::vector<size_t> first(cards + 1, 0);
  std::vector<int32_t> joined(cards);
  int32_t chordCard = plan.Spans.Count;
  for (size_t c = 0; c < cards; ++c) {
    const WireCard& card = plan.Cards[c];
    first[c + 1] = first[c] + static_cast<size_t>(card.Segments);
    joined[c] = card.Entry >= 0 ? card.Entry : chordCard++;
  }
  NecSegments segments(first[cards]);
  const int count = PartCount(cards, 256, parts);
  RunParts(count, [&](int part) {
    std::vector<PlannedSegment> pieces;
    for (size_t c = PartStart(cards, count, part), stop = PartStart(cards, count, part + 1); c < stop; ++c) {
      const WireCard& card = plan.Cards[c];
      pieces.clear();
      ExpandCard(card, pieces);
      for (size_t k = 0; k < pieces.size(); ++k) {
        NecWireSegment& s = segments[first[c] + k];
        s.From = pieces[k].From;
        s.To = pieces[k].To;
        s.Length = pieces[k].Length;
        s.Radius = pieces[k].Radius;
        s.Element = card.Tag;
        s.Number = static_cast<int16_t>(card.FirstSegment + static_cast<int32_t>(k));
        s.Card = joined[c];
        s.OnPlate = card.OnPlate;
      }
    }
  });
  return segments;
}
