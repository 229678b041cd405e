#include "checks/nec_segments.h"

std::vector<NecWireSegment> BuildNecSegments(const GeometryPlan& plan) {
  std::vector<NecWireSegment> segments;
  segments.reserve(plan.SegmentCount);
  std::vector<PlannedSegment> pieces;
  // The cards of one span are one wire; every chord card is its own.
  int32_t chordCard = plan.Spans.Count;
  for (const WireCard& card : plan.Cards) {
    pieces.clear();
    ExpandCard(card, pieces);
    const int32_t joined = card.Entry >= 0 ? card.Entry : chordCard++;
    for (size_t k = 0; k < pieces.size(); ++k) {
      NecWireSegment s;
      s.From = pieces[k].From;
      s.To = pieces[k].To;
      s.Length = pieces[k].Length;
      s.Radius = pieces[k].Radius;
      s.Element = card.Tag;
      s.Number = static_cast<int16_t>(card.FirstSegment + static_cast<int32_t>(k));
      s.Card = joined;
      s.OnPlate = card.OnPlate;
      segments.push_back(s);
    }
  }
  return segments;
}
