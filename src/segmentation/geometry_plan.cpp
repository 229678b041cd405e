#include "segmentation/geometry_plan.h"

#include <cmath>

#include "segmentation/segment.h"

namespace {

bool EndsInside(BoundaryPointRef end, int span, const MajorElement& plate) {
  return end.Span == span && end.Point > 0 && end.Point < plate.Subdivisions[span];
}

bool ChordsEndInside(const ChordTable& table, int span, const MajorElement& plate) {
  for (int k = 1; k <= table.ChordCount; ++k) {
    if (EndsInside(table.ChordStart[k], span, plate) || EndsInside(table.ChordEnd[k], span, plate)) {
      return true;
    }
  }
  return false;
}

// Whether a chord of another plate ends inside the span (not at its
// corners): a plate side lies on it.
bool ChordsEndInsideSpan(const ModelStore& model, const SpanRef& span) {
  for (int p = 0; p < model.ElementCount; ++p) {
    const MajorElement& plate = model.Elements[p];
    if (p == span.Element || plate.IsWire()) continue;
    for (int s = 0; s < plate.NodeCount; ++s) {
      if (!SameSpan(model, p, s, span)) continue;
      if (ChordsEndInside(model.ChordsA[p], s, plate) || ChordsEndInside(model.ChordsB[p], s, plate)) {
        return true;
      }
    }
  }
  return false;
}

// Radius at the centre of segment `index` (from 1) of `segments` equal
// segments of a tapered wire.
Real SteppedRadius(const MajorElement& wire, int index, int segments) {
  const Real start = wire.Wire.RadiusStart;
  return start + (wire.Wire.RadiusEnd - start) * (index - 0.5L) / segments;
}

class Planner {
 public:
  Planner(const ModelStore& model, GeometryPlan& plan) : model_(model), plan_(plan) {}

  void PlanEntry(int entry) {
    const SpanRef& ref = plan_.Spans[entry];
    const MajorElement& element = model_.Elements[ref.Element];
    const int segments = element.Subdivisions[ref.Span];
    EntryCards cards{static_cast<int16_t>(plan_.Cards.size()), 0, segments};
    const Vector3& from = element.Nodes[ref.Span];
    const Vector3& to = element.Nodes[(ref.Span + 1) % element.NodeCount];
    const bool tapered = element.IsWire() && segments > 1 &&
                         element.Wire.RadiusStart != element.Wire.RadiusEnd;
    if (tapered && ChordsEndInsideSpan(model_, ref)) {
      PlanSteppedWire(entry, element, segments);
    } else {
      Add(EndedCard(ref.Element, segments, from, to, element, entry));
    }
    cards.CardCount = static_cast<int16_t>(plan_.Cards.size() - cards.FirstCard);
    plan_.Entries.push_back(cards);
  }

  // Every ChordsB chord a chain of one-segment cards broken where it
  // crosses a ChordsA chord, at that chord's next segment junction (so both
  // meet at a NEC junction); every ChordsA chord one card of equal segments.
  void PlanChords(int i) {
    const MajorElement& element = model_.Elements[i];
    if (element.NodeCount <= 2) return;
    const ChordTable& a = model_.ChordsA[i];
    const ChordTable& b = model_.ChordsB[i];
    BuildBoundaryPoints(element, boundary_);
    int crossings[MaxChords + 1] = {};
    Vector3 direction[MaxChords + 1];
    for (int k = 1; k <= a.ChordCount; ++k) {
      Subtract(boundary_.Position(a.ChordEnd[k]), boundary_.Position(a.ChordStart[k]), direction[k]);
    }
    // Each ChordsB chord runs from its end towards its start, the side on
    // which the ChordsA chords begin in table order, so the break points
    // follow one another along the chain.
    // The chords' lines made once; the group's bounds settle most pairs
    // as LinesCross would.
    CrossingLine linesA[MaxChords], linesB[MaxChords];
    for (int k = 1; k <= a.ChordCount; ++k) {
      linesA[k - 1] = MakeCrossingLine(boundary_.Position(a.ChordStart[k]), boundary_.Position(a.ChordEnd[k]));
    }
    for (int j = 1; j <= b.ChordCount; ++j) {
      linesB[j - 1] = MakeCrossingLine(boundary_.Position(b.ChordStart[j]), boundary_.Position(b.ChordEnd[j]));
    }
    const CrossingGroupBounds bounds = BoundsOfGroup(linesA, a.ChordCount, linesB, b.ChordCount);
    for (int j = 1; j <= b.ChordCount; ++j) {
      Vector3 from = boundary_.Position(b.ChordEnd[j]);
      for (int k = 1; k <= a.ChordCount; ++k) {
        if (!LinesCrossInGroup(linesA[k - 1], linesB[j - 1], bounds)) continue;
        ++crossings[k];
        Vector3 point;
        PointAlong(boundary_.Position(a.ChordStart[k]), direction[k],
                   static_cast<double>(crossings[k]) / a.ChordSegments[k], point);
        Add(EndedCard(i, 1, from, point, element, -1));
        from = point;
      }
      Add(EndedCard(i, 1, from, boundary_.Position(b.ChordStart[j]), element, -1));
    }
    for (int k = 1; k <= a.ChordCount; ++k) {
      Add(EndedCard(i, a.ChordSegments[k], boundary_.Position(a.ChordStart[k]),
                    boundary_.Position(a.ChordEnd[k]), element, -1));
    }
  }

 private:
  void Add(WireCard card) {
    card.FirstSegment = plan_.TagSegments[card.Tag] + 1;
    plan_.TagSegments[card.Tag] += card.Segments;
    plan_.SegmentCount += card.Segments;
    plan_.Cards.push_back(card);
  }

  // A card with the radius `element` calls for: the plate radius on a
  // plate; on a wire its mean radius, or the GC card's taper.
  WireCard EndedCard(int tag, int segments, const Vector3& from, const Vector3& to,
                     const MajorElement& element, int entry) const {
    WireCard card;
    card.Tag = static_cast<int16_t>(tag);
    card.Segments = static_cast<int16_t>(segments);
    card.From = from;
    card.To = to;
    card.Entry = static_cast<int16_t>(entry);
    card.OnPlate = !element.IsWire();
    if (card.OnPlate) {
      card.Radius = PlateRadius(model_);
      return card;
    }
    const float start = element.Wire.RadiusStart, end = element.Wire.RadiusEnd;
    if (segments == 1 || start == end) {
      card.Radius = (static_cast<Real>(start) + end) / 2;
      return card;
    }
    card.Form = CardRadius::Tapered;
    card.RadiusStart = start;
    card.RadiusEnd = end;
    card.Ratio = TaperRatio(start, end, segments);
    return card;
  }

  // A tapered wire that chords end on, in equal segments so that every
  // chord end meets a segment end: one card per run of segments whose
  // radius, taken at each segment's centre, is written alike.
  void PlanSteppedWire(int entry, const MajorElement& wire, int segments) {
    Vector3 direction;
    Subtract(wire.Nodes[1], wire.Nodes[0], direction);
    auto written = [&](int index) { return std::llround(SteppedRadius(wire, index, segments) * 1e6L); };
    auto pointAt = [&](int index) {
      if (index == 0) return wire.Nodes[0];
      if (index == segments) return wire.Nodes[1];
      Vector3 point;
      PointAlong(wire.Nodes[0], direction, static_cast<double>(index) / segments, point);
      return point;
    };
    for (int first = 1; first <= segments;) {
      int run = 1;
      while (first + run <= segments && written(first + run) == written(first)) ++run;
      WireCard card;
      card.Tag = plan_.Spans[entry].Element;
      card.Segments = static_cast<int16_t>(run);
      card.From = pointAt(first - 1);
      card.To = pointAt(first - 1 + run);
      card.Radius = SteppedRadius(wire, first, segments);
      card.Entry = static_cast<int16_t>(entry);
      Add(card);
      first += run;
    }
  }

  const ModelStore& model_;
  GeometryPlan& plan_;
  BoundaryPoints boundary_;
};

// The entry whose cards hold wire `element`'s segments.
WireStanding StandingOf(const ModelStore& model, const SpanList& spans, int element) {
  WireStanding standing;
  const MajorElement& wire = model.Elements[element];
  standing.Segments = wire.Subdivisions[0];
  for (int k = 0; k < spans.Count; ++k) {
    if (spans[k].Element == element) {
      standing.Entry = static_cast<int16_t>(k);
      return standing;
    }
  }
  for (int k = 0; k < spans.Count && spans[k].Element < element; ++k) {
    const SpanRef& ref = spans[k];
    if (!SameSpan(model, element, 0, ref)) continue;
    standing.Entry = static_cast<int16_t>(k);
    standing.Reversed = !SamePoint(wire.Nodes[0], model.Elements[ref.Element].Nodes[ref.Span],
                                   model.NominalSegmentLength);
    return standing;
  }
  return standing;
}

// The wire's segment as a segment of its entry's cards, from 1.
int AlongEntry(const GeometryPlan& plan, const WireStanding& wire, int segment) {
  const int cardSegments = plan.Entries[wire.Entry].Segments;
  int along = segment;
  if (cardSegments != wire.Segments && wire.Segments > 0) {
    // The card's segment under the middle of the wire's segment.
    along = static_cast<int>((segment - 0.5L) / wire.Segments * cardSegments) + 1;
    if (along > cardSegments) along = cardSegments;
  }
  if (wire.Reversed) along = cardSegments + 1 - along;
  return along;
}

}  // namespace

float PlateRadius(const ModelStore& model) { return static_cast<float>(model.NominalSegmentLength / TwoPi); }

Real TaperRatio(float radiusStart, float radiusEnd, int segments) {
  return std::exp2((1.0L / (segments - 1)) *
                   std::log2(static_cast<Real>(radiusEnd) / static_cast<Real>(radiusStart)));
}

GeometryPlan PlanGeometry(const ModelStore& model, const SpanList& spans) {
  GeometryPlan plan;
  plan.Spans = spans;
  plan.ElementCount = model.ElementCount;
  // Room for the cards: one per entry (more for a stepped wire), one per
  // segment of a ChordsB chord and one per ChordsA chord.
  size_t cards = static_cast<size_t>(spans.Count);
  for (int i = 0; i < model.ElementCount; ++i) {
    if (model.Elements[i].IsWire()) continue;
    cards += static_cast<size_t>(model.ChordsA[i].ChordCount);
    for (int j = 1; j <= model.ChordsB[i].ChordCount; ++j) cards += static_cast<size_t>(model.ChordsB[i].ChordSegments[j]);
  }
  plan.Cards.reserve(cards);
  Planner planner(model, plan);
  for (int k = 0; k < spans.Count; ++k) planner.PlanEntry(k);
  for (int i = 0; i < model.ElementCount; ++i) planner.PlanChords(i);
  for (int i = 0; i < model.ElementCount; ++i) {
    if (model.Elements[i].IsWire()) plan.Wires[i] = StandingOf(model, spans, i);
  }
  return plan;
}

GeometryPlan PlanGeometry(const ModelStore& model) { return PlanGeometry(model, BuildSpanList(model)); }

void ExpandCard(const WireCard& card, std::vector<PlannedSegment>& out) {
  const int n = card.Segments;
  Vector3 direction;
  Subtract(card.To, card.From, direction);
  const Real length = Length(direction);
  // NEC grades a GC card's lengths and radii by the ratio it reads, the
  // one the card carries to 6 decimals.
  Real ratio = 1;
  if (card.Form == CardRadius::Tapered) ratio = std::round(card.Ratio * 1e6L) / 1e6L;
  const Real whole = 1.0L - std::pow(ratio, n);
  // The fraction of the card's length before segment k's start.
  auto fraction = [&](int k) {
    if (ratio == 1.0L) return static_cast<Real>(k) / n;
    return (1.0L - std::pow(ratio, k)) / whole;
  };
  Real radius = card.Form == CardRadius::Tapered ? static_cast<Real>(card.RadiusStart) : card.Radius;
  for (int k = 0; k < n; ++k) {
    const Real before = fraction(k), after = fraction(k + 1);
    PlannedSegment s;
    s.From = card.From;
    s.To = card.To;
    if (k > 0) PointAlong(card.From, direction, before, s.From);
    if (k + 1 < n) PointAlong(card.From, direction, after, s.To);
    PointAlong(card.From, direction, (before + after) / 2, s.Centre);
    s.Length = (after - before) * length;
    s.Radius = radius;
    radius *= ratio;
    out.push_back(s);
  }
}

std::vector<PlannedSegment> ExpandCard(const WireCard& card) {
  std::vector<PlannedSegment> out;
  ExpandCard(card, out);
  return out;
}

NecSegment LocateWireSegment(const GeometryPlan& plan, int element, int segment) {
  const WireStanding& wire = plan.Wires[element];
  if (wire.Entry < 0) return {element, segment};
  const WireCard& first = plan.Cards[plan.Entries[wire.Entry].FirstCard];
  return {first.Tag, first.FirstSegment - 1 + AlongEntry(plan, wire, segment)};
}

PlannedSegment PlaceWireSegment(const GeometryPlan& plan, int element, int segment) {
  const WireStanding& wire = plan.Wires[element];
  if (wire.Entry < 0) return {};
  const EntryCards& entry = plan.Entries[wire.Entry];
  int along = AlongEntry(plan, wire, segment);
  if (along < 1) return {};
  for (int c = entry.FirstCard; c < entry.FirstCard + entry.CardCount; ++c) {
    const WireCard& card = plan.Cards[c];
    if (along <= card.Segments) return ExpandCard(card)[along - 1];
    along -= card.Segments;
  }
  return {};
}

int TagSegmentCount(const GeometryPlan& plan, int tag) { return plan.TagSegments[tag]; }
