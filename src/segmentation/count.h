// The distinct span list and the model's NEC segment total.
#pragma once

#include <cstdint>

#include "model/store.h"

struct SpanRef {
  uint8_t Element = 0;
  uint8_t Span = 0;
};

// Large enough for every span of a full model.
constexpr int MaxDistinctSpans = MaxElements * MaxNodes;

extern SpanRef DistinctSpans[MaxDistinctSpans];
extern int16_t DistinctSpanCount;

void BuildSpanList();
// Whether span j of element i lies on the listed span, in either direction
// (the test by which BuildSpanList leaves a span out).
bool SameSpan(int i, int j, const SpanRef& listed);
// Builds the list and returns the total number of NEC segments.
int32_t SegmentTotal();
