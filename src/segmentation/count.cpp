#include "segmentation/count.h"

#include <cmath>

#include "console/prompts.h"
#include "console/screen.h"
#include "segmentation/geometry.h"

SpanRef DistinctSpans[MaxDistinctSpans];
int16_t DistinctSpanCount = 0;

// Span j of element i lies on span s of element e, in either direction.
bool SameSpan(int i, int j, const SpanRef& listed) {
  const MajorElement& a = Model.Elements[i];
  const MajorElement& b = Model.Elements[listed.Element];
  const int s = listed.Span;
  if (std::fabs(Length(a.Spans[j]) - Length(b.Spans[s])) >= 0.001L * Model.NominalSegmentLength) {
    return false;
  }
  const Vector3& p = b.Nodes[s];
  const Vector3& q = b.Nodes[(s + 1) % b.NodeCount];
  const Vector3& start = a.Nodes[j];
  const Vector3& end = a.Nodes[(j + 1) % a.NodeCount];
  if (SamePoint(start, p)) return SamePoint(end, q);
  if (SamePoint(start, q)) return SamePoint(end, p);
  return false;
}

namespace {

void Append(int element, int span) {
  DistinctSpans[DistinctSpanCount++] = {static_cast<uint8_t>(element), static_cast<uint8_t>(span)};
}

}  // namespace

void BuildSpanList() {
  DistinctSpanCount = 0;
  if (Model.ElementCount == 0) return;
  for (int s = 0; s <= LastSpanIndex(Model.Elements[0].NodeCount); ++s) Append(0, s);
  for (int i = 1; i < Model.ElementCount; ++i) {
    const int earlier = DistinctSpanCount;
    for (int j = 0; j <= LastSpanIndex(Model.Elements[i].NodeCount); ++j) {
      bool listed = false;
      for (int k = 0; k < earlier && !listed; ++k) listed = SameSpan(i, j, DistinctSpans[k]);
      if (!listed) Append(i, j);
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

void CountSegments(int colour) {
  ConTextColour(colour);
  const int32_t total = SegmentTotal();
  ConWrite("The total number of segments is ");
  ConTextColour(LightCyan);
  ConWrite(IntToText(total));
  ConNewLine();
  ConTextColour(colour);
}
