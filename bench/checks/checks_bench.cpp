// Time of the frequency-free checks of full 160-element models, beside the
// segment count of the same model (the reference measured in the same run),
// and of the contact test done over every pair of segments instead of the
// grid's neighbours.
#include <benchmark/benchmark.h>

#include "checks/checks.h"
#include "checks/nec_segments.h"
#include "segmentation/count.h"
#include "segmentation/geometry.h"
#include "segmentation/geometry_plan.h"
#include "segmentation/segment.h"
#include "tests/support/star_model.h"

namespace {

void AddElement(const MajorElement& element) {
  const int i = Model.ElementCount++;
  Model.Elements[i] = element;
  if (!element.IsWire()) OrderPlateNodes(Model.Elements[i]);
  SegmentElement(Model.Elements[i], Model.ChordsA[i], Model.ChordsB[i], true);
}

// 120 dipoles in a curtain of 12 bays of 10 over a screen of 40 plates of
// 4 nodes, with the feeders: 160 elements, a few thousand segments.
void BuildCurtainModel() {
  ResetModelStore();
  Model.NominalSegmentLength = 0.3f;
  for (int bay = 0; bay < 12; ++bay) {
    for (int k = 0; k < 10; ++k) {
      MajorElement wire;
      wire.NodeCount = 2;
      const float x = 6.0f * bay, z = 3.0f + 1.2f * k;
      wire.Nodes[0] = {x, 0, z};
      wire.Nodes[1] = {x + 5.1f, 0, z};
      wire.Wire.RadiusStart = wire.Wire.RadiusEnd = 0.002f;
      AddElement(wire);
    }
  }
  for (int p = 0; p < 40; ++p) {
    MajorElement plate;
    plate.NodeCount = 4;
    const float x = 1.8f * p;
    plate.Nodes[0] = {x, -1.5f, 2};
    plate.Nodes[1] = {x + 1.8f, -1.5f, 2};
    plate.Nodes[2] = {x + 1.8f, -1.5f, 16};
    plate.Nodes[3] = {x, -1.5f, 16};
    AddElement(plate);
  }
}

void Report(benchmark::State& state, const Findings& findings) {
  state.counters["segments"] = static_cast<double>(BuildNecSegments(PlanGeometry(Model)).size());
  state.counters["findings"] = static_cast<double>(findings.List.size());
}

void ChecksOfTheCurtain(benchmark::State& state) {
  BuildCurtainModel();
  Findings findings;
  for (auto _ : state) benchmark::DoNotOptimize(findings = CheckModel(PlanGeometry(Model), {}));
  Report(state, findings);
}
BENCHMARK(ChecksOfTheCurtain)->Unit(benchmark::kMillisecond);

void SegmentCountOfTheCurtain(benchmark::State& state) {
  BuildCurtainModel();
  for (auto _ : state) benchmark::DoNotOptimize(SegmentTotal(Model));
}
BENCHMARK(SegmentCountOfTheCurtain)->Unit(benchmark::kMillisecond);

// What the contact test would cost over every pair: the segments' closest
// approach computed for each pair once.
void EveryPairOfTheCurtain(benchmark::State& state) {
  BuildCurtainModel();
  const std::vector<NecWireSegment> segments = BuildNecSegments(PlanGeometry(Model));
  for (auto _ : state) {
    int near = 0;
    for (size_t i = 0; i < segments.size(); ++i) {
      for (size_t j = i + 1; j < segments.size(); ++j) {
        near += DistanceToLine(segments[j].From, segments[i].From, segments[i].To) < 0.0003L;
      }
    }
    benchmark::DoNotOptimize(near);
  }
  state.counters["segments"] = static_cast<double>(segments.size());
}
BENCHMARK(EveryPairOfTheCurtain)->Unit(benchmark::kMillisecond);

void ChecksOfTheWorstCase(benchmark::State& state) {
  BuildStarPlateModel();
  Findings findings;
  for (auto _ : state) benchmark::DoNotOptimize(findings = CheckModel(PlanGeometry(Model), {}));
  Report(state, findings);
}
BENCHMARK(ChecksOfTheWorstCase)->Unit(benchmark::kMillisecond);

void SegmentCountOfTheWorstCase(benchmark::State& state) {
  BuildStarPlateModel();
  for (auto _ : state) benchmark::DoNotOptimize(SegmentTotal(Model));
}
BENCHMARK(SegmentCountOfTheWorstCase)->Unit(benchmark::kMillisecond);

}  // namespace
