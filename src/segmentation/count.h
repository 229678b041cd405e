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

// Every span of the model once, in element order: a span whose ends and
// length are those of an earlier element's listed span is left out (it is
// the same wire to NEC). The deck writes one card (or one run of cards) per
// entry.
struct SpanList {
  int16_t Count = 0;
  SpanRef Spans[MaxDistinctSpans];

  const SpanRef& operator[](int k) const { return Spans[k]; }
};

SpanList BuildSpanList(const ModelStore& model);
// Whether span j of element i lies on the listed span, in either direction
// (the test by which BuildSpanList leaves a span out).
bool SameSpan(const ModelStore& model, int i, int j, const SpanRef& listed);
// The total number of NEC segments of the model whose list this is: its
// listed spans and the chords of its plates.
int32_t SegmentTotal(const ModelStore& model, const SpanList& spans);
int32_t SegmentTotal(const ModelStore& model);
