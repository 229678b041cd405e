/*
 * Turns the wires of a read deck into wire elements and proposes one nominal segment length for
 * them. MedianSegmentLength counts every segment of every wire, ProposedSegmentLength rounds and
 * clamps that median, and DeckElements narrows coordinates and radii to float. None of them
 * changes the deck.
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

}  // namespace

long double MedianSegmentLength(const ImportedDeck& deck) {
  // (segment length, how many segments have it)
  std::vector<std::pair<long double, long>> lengths;
  long total = 0;
  for (int i = 0; i < deck.WireCount; ++i) {
    const DeckWire& w = deck.Wires[i];
    const long double length = WireLength(w);
    // The series formula below would divide by 0 at ratio 1. Length 7 with ratio 2 and 3 segments
    // gives 1, 2 and 4.
    if (w.SegmentRatio == 1 || w.Segments == 1) {
      lengths.push_back({length / w.Segments, w.Segments});
    } else {
      // NEC's tapered segments: each one RDEL times the one before.
      long double segment =
          length * (1 - w.SegmentRatio) / (1 - std::pow(w.SegmentRatio, w.Segments));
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
  // Five segments take number 2 twice; four take numbers 1 and 2.
  return (nth((total - 1) / 2) + nth(total / 2)) / 2;
}

float ProposedSegmentLength(const ImportedDeck& deck) {
  const long double median = MedianSegmentLength(deck);
  // The median is 0 for a deck without wires, and log10 needs a positive value.
  if (!(median > 0)) return LongestSegmentLength;
  // The unit is that of the third significant digit: a median of 0.123456 has unit 0.001 and
  // becomes 0.123.
  const long double unit = std::pow(10.0L, std::floor(std::log10(median)) - 2);
  const long double rounded = std::round(median / unit) * unit;
  return static_cast<float>(std::clamp<long double>(rounded, ShortestProposedLength, LongestSegmentLength));
}

// The caller provides room for deck.WireCount elements.
void DeckElements(const ImportedDeck& deck, MajorElement* elements) {
  for (int i = 0; i < deck.WireCount; ++i) {
    const DeckWire& w = deck.Wires[i];
    MajorElement e;
    e.NodeCount = 2;
    e.StartCorner = 0;
    e.Wire = WireFields{};
    e.Wire.RadiusStart = static_cast<float>(w.RadiusStart);
    e.Wire.RadiusEnd = static_cast<float>(w.RadiusEnd);
    e.Nodes[0] = Stored(w.Start);
    e.Nodes[1] = Stored(w.End);
    Subtract(e.Nodes[0], e.Nodes[1], e.Wire.WireVector);
    elements[i] = e;
  }
}
