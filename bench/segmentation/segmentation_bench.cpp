// Time of a full re-segmentation of a worst-case model, as the nominal
// segment length dialog runs it, and of the segment count over that model.
#include <benchmark/benchmark.h>

#include <cmath>

#include "segmentation/count.h"
#include "segmentation/geometry.h"
#include "segmentation/segment.h"

namespace {

// 160 plates of 10 nodes: a twisted star of radii 24.5 and 13.5 nominal
// lengths needs 50 chords in one family and 48 in the other, and with 165
// boundary points has about as many as a plate within 50 chords a family
// can have. Every plate lies in its own place and tilt.
void BuildWorstCaseModel() {
  ResetModelStore();
  Model.NominalSegmentLength = 0.3f;
  const double outer = 24.5 * 0.3;
  const double inner = outer * 0.55;
  for (int i = 0; i < MaxElements; ++i) {
    MajorElement& e = Model.Elements[i];
    e.NodeCount = MaxNodes;
    const double tilt = 0.01 * i;
    for (int k = 0; k < MaxNodes; ++k) {
      const double angle = k * 2 * M_PI / MaxNodes + (k % 2) * 0.1;
      const double r = k % 2 ? inner : outer;
      const double x = r * std::cos(angle), y = r * std::sin(angle);
      e.Nodes[k] = {static_cast<float>(x + 20.0 * (i % 16)), static_cast<float>(y * std::cos(tilt)),
                    static_cast<float>(y * std::sin(tilt) + 20.0 * (i / 16))};
    }
    OrderPlateNodes(e);
    SegmentElement(e, Model.ChordsA[i], Model.ChordsB[i], true);
  }
  Model.ElementCount = MaxElements;
}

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

}  // namespace
