// Time of a full re-segmentation of a worst-case model, as the nominal
// segment length dialog runs it, and of the segment count over that model.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/same_run_reference.h"
#include "segmentation/count.h"
#include "segmentation/geometry.h"
#include "segmentation/segment.h"
#include "tests/segmentation/star_model.h"

namespace {

void BuildWorstCaseModel() { BuildStarPlateModel(); }

void FullResegmentation(benchmark::State& state) {
  BuildWorstCaseModel();
  int failures = 0;
  for (auto _ : state) {
    for (int i = 0; i < Model.ElementCount; ++i) {
      if (!SegmentElement(Model.Elements[i], Model.ChordsA[i], Model.ChordsB[i], false)) ++failures;
    }
    benchmark::ClobberMemory();
  }
  int points = 0, chords = 0;
  for (int i = 0; i < Model.ElementCount; ++i) {
    for (int s = 0; s < MaxNodes; ++s) points += Model.Elements[i].Subdivisions[s];
    chords += Model.ChordsA[i].ChordCount + Model.ChordsB[i].ChordCount;
  }
  state.counters["boundary_points"] = points;
  state.counters["chords"] = chords;
  state.counters["failures"] = failures;
}
BENCHMARK(FullResegmentation)->Unit(benchmark::kMillisecond);

void SegmentCountOfTheFullModel(benchmark::State& state) {
  BuildWorstCaseModel();
  int32_t total = 0;
  for (auto _ : state) benchmark::DoNotOptimize(total = SegmentTotal());
  state.counters["segments"] = total;
  state.counters["distinct_spans"] = DistinctSpanCount;
}
BENCHMARK(SegmentCountOfTheFullModel)->Unit(benchmark::kMillisecond);

// The distinct span search at 1,600 spans, and as reference in the same
// run the scan of every span against every listed earlier one that it
// replaces (the same list; tests/segmentation/span_search_test.cpp).
int ScannedSpanCount() {
  static SpanRef listed[MaxDistinctSpans];
  int count = 0;
  for (int i = 0; i < Model.ElementCount; ++i) {
    const int earlier = count;
    for (int j = 0; j <= LastSpanIndex(Model.Elements[i].NodeCount); ++j) {
      bool found = false;
      for (int k = 0; k < earlier && !found; ++k) found = SameSpan(i, j, listed[k]);
      if (!found) listed[count++] = {static_cast<uint8_t>(i), static_cast<uint8_t>(j)};
    }
  }
  return count;
}

void DistinctSpanSearch(benchmark::State& state) {
  BuildWorstCaseModel();
  for (auto _ : state) {
    BuildSpanList();
    benchmark::DoNotOptimize(DistinctSpanCount);
  }
  int scanned = 0;
  CompareWithReference(
      state, 5, "search", [] { BuildSpanList(); }, "scan_reference", [&] { scanned = ScannedSpanCount(); });
  state.counters["distinct_spans"] = DistinctSpanCount;
  state.counters["scanned_spans"] = scanned;
}
BENCHMARK(DistinctSpanSearch)->Unit(benchmark::kMillisecond);

}  // namespace
