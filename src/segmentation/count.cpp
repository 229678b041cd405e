#include "segmentation/count.h"

#include <cmath>

#include "segmentation/geometry.h"

SpanRef DistinctSpans[MaxDistinctSpans];
int16_t DistinctSpanCount = 0;

namespace {

// Span s of element e from its first node to its second.
struct SpanEnds {
  Vector3 From, To;
  Real Length;
};

SpanEnds EndsOf(int element, int span) {
  const MajorElement& e = Model.Elements[element];
  return {e.Nodes[span], e.Nodes[(span + 1) % e.NodeCount], Length(e.Spans[span])};
}

// Two spans of equal length whose ends coincide, in either direction.
bool SameEnds(const SpanEnds& a, const SpanEnds& listed) {
  if (std::fabs(a.Length - listed.Length) >= 0.001L * Model.NominalSegmentLength) return false;
  if (SamePoint(a.From, listed.From)) return SamePoint(a.To, listed.To);
  if (SamePoint(a.From, listed.To)) return SamePoint(a.To, listed.From);
  return false;
}

}  // namespace

bool SameSpan(int i, int j, const SpanRef& listed) {
  return SameEnds(EndsOf(i, j), EndsOf(listed.Element, listed.Span));
}

void BuildSpanList() {
  static SpanEnds listed[MaxDistinctSpans];
  DistinctSpanCount = 0;
  auto append = [](int element, int span, const SpanEnds& ends) {
    listed[DistinctSpanCount] = ends;
    DistinctSpans[DistinctSpanCount++] = {static_cast<uint8_t>(element), static_cast<uint8_t>(span)};
  };
  for (int i = 0; i < Model.ElementCount; ++i) {
    // Spans are compared with those of earlier elements only.
    const int earlier = DistinctSpanCount;
    for (int j = 0; j <= LastSpanIndex(Model.Elements[i].NodeCount); ++j) {
      const SpanEnds ends = EndsOf(i, j);
      bool found = false;
      for (int k = 0; k < earlier && !found; ++k) found = SameEnds(ends, listed[k]);
      if (!found) append(i, j, ends);
    }
  }
}

int32_t SegmentTotal() {
  BuildSpanList();
  int32_t total = 0;
  for (int k = 0; k < DistinctSpanCount; ++k) {
    total += Model.Elements[DistinctSpans[k].Element].Subdivisions[DistinctSpans[k].Span];
  }
  for (int i = 0; i < Model.ElementCount; ++i) {
    if (Model.Elements[i].IsWire()) continue;
    for (const ChordTable* table : {&Model.ChordsA[i], &Model.ChordsB[i]}) {
      for (int k = 1; k <= table->ChordCount; ++k) total += table->ChordSegments[k];
    }
  }
  return total;
}
