/*
 * Turns the wires of an imported deck into wire elements and works out a nominal segment length
 * for them. Elements come either one per wire, straight from the deck, or one per part of a
 * DeckLayout, which LayOutDeckWires fills by cutting wires at junctions and at the segment limit.
 * The layout must be filled before it goes to DeckElements or ModelSegmentOf; both follow its part
 * order, so the element number the second gives is an index into what the first wrote.
 */
#include "necimport/deck_model.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "segmentation/geometry.h"
#include "segmentation/segment.h"

namespace {

long double WireLength(const DeckWire& w) {
  const long double dx = w.End.X - w.Start.X, dy = w.End.Y - w.Start.Y, dz = w.End.Z - w.Start.Z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Vector3 Stored(const DeckPoint& p) {
  return {static_cast<float>(p.X), static_cast<float>(p.Y), static_cast<float>(p.Z)};
}

MajorElement WireElement(const DeckPoint& start, const DeckPoint& end, long double radiusStart,
                         long double radiusEnd) {
  MajorElement e;
  e.NodeCount = 2;
  e.StartCorner = 0;
  e.Wire = WireFields{};
  e.Wire.RadiusStart = static_cast<float>(radiusStart);
  e.Wire.RadiusEnd = static_cast<float>(radiusEnd);
  e.Nodes[0] = Stored(start);
  e.Nodes[1] = Stored(end);
  Subtract(e.Nodes[0], e.Nodes[1], e.Wire.WireVector);
  return e;
}

// The most segments one wire element keeps as its own count.
constexpr int MaxWireElementSegments = 255;

// The end of segment k (0: the start) of a wire, NEC's tapering included.
DeckPoint Boundary(const DeckWire& w, int k) {
  if (k == 0) return w.Start;
  if (k == w.Segments) return w.End;
  long double t = static_cast<long double>(k) / w.Segments;
  if (w.SegmentRatio != 1) {
    // The share of the length that the first k segments of a geometric series cover: ratio 2 with
    // 3 segments puts the ends at 1/7, 3/7 and 1. Ratio 1 would give 0/0 here.
    t = (1 - std::pow(w.SegmentRatio, k)) / (1 - std::pow(w.SegmentRatio, w.Segments));
  }
  return {w.Start.X + t * (w.End.X - w.Start.X), w.Start.Y + t * (w.End.Y - w.Start.Y),
          w.Start.Z + t * (w.End.Z - w.Start.Z)};
}

long double Distance(const DeckPoint& a, const DeckPoint& b) {
  const long double dx = a.X - b.X, dy = a.Y - b.Y, dz = a.Z - b.Z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// NEC joins a wire end to a segment end closer than this share of the
// shorter segment's length.
constexpr long double JunctionShare = 0.001L;

// The inner segment boundaries of uniform wire i (1 .. Segments - 1, in
// order) where an end of another wire lies.
std::vector<int> JunctionBoundaries(const ImportedDeck& deck, int i) {
  const DeckWire& w = deck.Wires[i];
  std::vector<int> cuts;
  // No cuts for a tapered wire: LayOutDeckWires and DeckElements count on it staying whole.
  if (w.Segments < 2 || w.SegmentRatio != 1) return cuts;
  const long double length = WireLength(w);
  const long double tolerance = JunctionShare * length / w.Segments;
  const long double dx = w.End.X - w.Start.X, dy = w.End.Y - w.Start.Y, dz = w.End.Z - w.Start.Z;
  for (int j = 0; j < deck.WireCount; ++j) {
    if (j == i) continue;
    for (const DeckPoint& p : {deck.Wires[j].Start, deck.Wires[j].End}) {
      // Projects the other wire's end onto this one, 0 at the start and 1 at the end. With 10
      // segments, t = 0.42 rounds to boundary 4, and the distance test then drops it.
      const long double t =
          ((p.X - w.Start.X) * dx + (p.Y - w.Start.Y) * dy + (p.Z - w.Start.Z) * dz) / (length * length);
      const long double nearest = std::round(t * w.Segments);
      if (nearest < 1 || nearest > w.Segments - 1) continue;
      const int k = static_cast<int>(nearest);
      if (Distance(p, Boundary(w, k)) <= tolerance) cuts.push_back(k);
    }
  }
  // Ends are found in wire order and several may share a boundary; LayOutDeckWires subtracts
  // neighbouring cuts, so it needs them rising.
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  return cuts;
}

}  // namespace

long double MedianSegmentLength(const ImportedDeck& deck) {
  // (segment length, how many segments have it)
  std::vector<std::pair<long double, long>> lengths;
  long total = 0;
  for (int i = 0; i < deck.WireCount; ++i) {
    const DeckWire& w = deck.Wires[i];
    const long double length = WireLength(w);
    if (w.SegmentRatio == 1 || w.Segments == 1) {
      lengths.push_back({length / w.Segments, w.Segments});
    } else {
      // NEC's tapered segments: each one RDEL times the one before.
      long double segment =
          length * (1 - w.SegmentRatio) / (1 - std::pow(w.SegmentRatio, w.Segments));
      // A wire of length 7 with ratio 2 and 3 segments starts at 7 * (1 - 2) / (1 - 8) = 1 and
      // gives 1, 2 and 4.
      for (int s = 0; s < w.Segments; ++s, segment *= w.SegmentRatio) lengths.push_back({segment, 1});
    }
    total += w.Segments;
  }
  if (total == 0) return 0;
  std::sort(lengths.begin(), lengths.end());
  // The segments numbered (total - 1) / 2 and total / 2 from 0 in length order.
  auto nth = [&](long n) {
    for (const auto& [length, count] : lengths) {
      if (n < count) return length;
      n -= count;
    }
    return lengths.back().first;
  };
  return (nth((total - 1) / 2) + nth(total / 2)) / 2;
}

float ProposedSegmentLength(const ImportedDeck& deck) {
  const long double median = MedianSegmentLength(deck);
  // The negated test also catches a NaN, and it keeps log10 from being given 0.
  if (!(median > 0)) return LongestSegmentLength;
  // The unit is the place of the third significant digit: a median of 0.123456 has a logarithm
  // with floor -1, so the unit is 0.001 and the result 0.123.
  const long double unit = std::pow(10.0L, std::floor(std::log10(median)) - 2);
  const long double rounded = std::round(median / unit) * unit;
  return static_cast<float>(std::clamp<long double>(rounded, ShortestProposedLength, LongestSegmentLength));
}

void DeckElements(const ImportedDeck& deck, MajorElement* elements) {
  for (int i = 0; i < deck.WireCount; ++i) {
    const DeckWire& w = deck.Wires[i];
    elements[i] = WireElement(w.Start, w.End, w.RadiusStart, w.RadiusEnd);
  }
}

// Parts are gathered in a vector and copied only once their number is known to fit, so after a
// failure PartCount is 0 and the fixed array has not been written.
bool LayOutDeckWires(const ImportedDeck& deck, DeckLayout& layout, std::string& problem) {
  layout.PartCount = 0;
  long needed = 0;
  std::vector<DeckPart> parts;
  for (int i = 0; i < deck.WireCount; ++i) {
    const DeckWire& w = deck.Wires[i];
    if (w.SegmentRatio != 1 && w.Segments > MaxWireElementSegments) {
      problem = "the tapered wire of line " + std::to_string(w.Line) + " has " +
                std::to_string(w.Segments) + " segments; a wire element keeps at most " +
                std::to_string(MaxWireElementSegments);
      return false;
    }
    std::vector<int> cuts = JunctionBoundaries(deck, i);
    cuts.push_back(w.Segments);
    int first = 0;
    for (int cut : cuts) {
      // A run longer than an element keeps is cut into equal shares.
      const int run = cut - first;
      // Rounds up: a run of 600 gives (600 + 254) / 255 = 3 shares, while 255 stays in one.
      const int shares = (run + MaxWireElementSegments - 1) / MaxWireElementSegments;
      for (int k = 0; k < shares; ++k) {
        // Multiplying before dividing spreads the remainder and ends the last share exactly at the
        // cut: 511 segments in 3 shares become 170, 170 and 171.
        const int from = first + run * k / shares, to = first + run * (k + 1) / shares;
        DeckPart part;
        part.Wire = static_cast<int16_t>(i);
        part.FirstSegment = static_cast<int16_t>(from + 1);
        part.Segments = static_cast<int16_t>(to - from);
        part.Start = Boundary(w, from);
        part.End = Boundary(w, to);
        parts.push_back(part);
        ++needed;
      }
      first = cut;
    }
  }
  if (needed > MaxElements) {
    problem = "the deck's wires make " + std::to_string(needed) + " wire elements (split at their " +
              "junctions); a model holds " + std::to_string(MaxElements);
    return false;
  }
  std::copy(parts.begin(), parts.end(), layout.Parts);
  layout.PartCount = static_cast<int>(parts.size());
  return true;
}

void DeckElements(const ImportedDeck& deck, const DeckLayout& layout, MajorElement* elements) {
  for (int k = 0; k < layout.PartCount; ++k) {
    const DeckPart& part = layout.Parts[k];
    const DeckWire& w = deck.Wires[part.Wire];
    // A tapered wire is never split: its radii are the wire's.
    elements[k] = WireElement(part.Start, part.End, w.RadiusStart, w.RadiusEnd);
    // Fits the byte because LayOutDeckWires lets no part exceed 255 segments.
    elements[k].FixedSegments = static_cast<uint8_t>(part.Segments);
  }
}

// The place is found by counting: with wires of 10 and 5 segments under one tag, number 12 lies
// past the first wire's 10 and comes out as segment 2 of the second.
bool ModelSegmentOf(const ImportedDeck& deck, const DeckLayout& layout, long tag, long segment,
                    int& element, int& elementSegment) {
  // The wire's place: within its tag, or among all segments for tag 0.
  long before = 0;
  for (int k = 0; k < layout.PartCount; ++k) {
    const DeckPart& part = layout.Parts[k];
    const DeckWire& w = deck.Wires[part.Wire];
    if (tag != 0 && w.Tag != tag) continue;
    const long first = before + part.FirstSegment;
    if (segment >= first && segment < first + part.Segments) {
      element = k;
      elementSegment = static_cast<int>(segment - first + 1);
      return true;
    }
    // FirstSegment already counts from the start of the wire, so the total may grow only after the
    // wire's last part; adding at each part would count segments twice.
    if (part.FirstSegment + part.Segments - 1 == w.Segments) before += w.Segments;
  }
  return false;
}
