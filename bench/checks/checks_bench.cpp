// Time of the frequency-free checks of full 160-element models, beside the
// segment count of the same model (the reference measured in the same run),
// and of the contact test done over every pair of segments instead of the
// grid's neighbours.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/same_run_reference.h"
#include "checks/checks.h"
#include "checks/geometry_checks.h"
#include "checks/nec_segments.h"
#include "segmentation/count.h"
#include "segmentation/geometry.h"
#include "segmentation/geometry_plan.h"
#include "segmentation/segment.h"
#include "tests/support/curtain_model.h"
#include "tests/support/star_model.h"

namespace {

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
  const NecSegments segments = BuildNecSegments(PlanGeometry(Model));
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

// The checks at the mesh limits (--check and --deck run them) beside the
// segment count of the same model and the plain forms of the checks, all
// timed in this run.
void ChecksAtTheMeshLimits(benchmark::State& state) {
  BuildStarPlateModel();
  CheckRequest plain;
  plain.Work = CheckWork::Plain;
  for (auto _ : state) {
    CompareWithReference(state, 1, "checks", [] { benchmark::DoNotOptimize(CheckModel(PlanGeometry(Model), {})); },
                         "segment_count", [] { benchmark::DoNotOptimize(SegmentTotal(Model)); });
    state.counters["plain_checks_ms"] =
        MillisecondsPerCall(1, [&] { benchmark::DoNotOptimize(CheckModel(PlanGeometry(Model), plain)); });
  }
  state.counters["aim_ms"] = 100;
}
BENCHMARK(ChecksAtTheMeshLimits)->Unit(benchmark::kMillisecond)->Iterations(1);

// The phases of the checks at the mesh limits, each timed in its fast and
// its plain form in this run (best of three calls each; the geometry plan
// has no plain form).
void ChecksPhasesAtTheMeshLimits(benchmark::State& state) {
  BuildStarPlateModel();
  const long double tolerance = 0.001L * Model.NominalSegmentLength;
  for (auto _ : state) {
    for (CheckWork work : {CheckWork::Fast, CheckWork::Plain}) {
      const std::string form = work == CheckWork::Fast ? "" : "plain_";
      const GeometryPlan plan = PlanGeometry(Model);
      const NecSegments segments = BuildNecSegments(plan, work == CheckWork::Plain ? 1 : 0);
      const Junctions junctions = FindJunctions(segments, tolerance, work);
      // The plan has one form only.
      if (work == CheckWork::Fast) {
        state.counters["plan_ms"] = MillisecondsPerCall(1, [] { benchmark::DoNotOptimize(PlanGeometry(Model)); });
      }
      state.counters[form + "segments_ms"] = MillisecondsPerCall(
          1, [&] { benchmark::DoNotOptimize(BuildNecSegments(plan, work == CheckWork::Plain ? 1 : 0)); });
      state.counters[form + "junctions_ms"] =
          MillisecondsPerCall(1, [&] { benchmark::DoNotOptimize(FindJunctions(segments, tolerance, work)); });
      state.counters[form + "junction_rules_ms"] = MillisecondsPerCall(1, [&] {
        Findings findings;
        CheckJunctions(segments, junctions, findings, work);
      });
      state.counters[form + "contacts_ms"] = MillisecondsPerCall(1, [&] {
        Findings findings;
        CheckContacts(segments, tolerance, findings, work);
      });
    }
  }
}
BENCHMARK(ChecksPhasesAtTheMeshLimits)->Unit(benchmark::kMillisecond)->Iterations(1);

void SegmentCountOfTheWorstCase(benchmark::State& state) {
  BuildStarPlateModel();
  for (auto _ : state) benchmark::DoNotOptimize(SegmentTotal(Model));
}
BENCHMARK(SegmentCountOfTheWorstCase)->Unit(benchmark::kMillisecond);

}  // namespace
