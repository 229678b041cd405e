// Time of a full re-segmentation of a worst-case model, as the nominal
// segment length dialog runs it, and of the segment count over that model.
#include <benchmark/benchmark.h>

#include <cmath>
#include <utility>
#include <vector>

#include "bench/same_run_reference.h"
#include "segmentation/count.h"
#include "segmentation/geometry.h"
#include "segmentation/segment.h"
#include "tests/support/star_model.h"

namespace {

void BuildWorstCaseModel() { BuildStarPlateModel(); }

// The chords of every plate as double end points, for the reference.
struct DoubleChord {
  double From[3], To[3];
};
std::vector<DoubleChord> ChordsOf(const ChordTable& table, const BoundaryPoints& boundary) {
  std::vector<DoubleChord> chords;
  for (int k = 1; k <= table.ChordCount; ++k) {
    const Vector3& a = boundary.Position(table.ChordStart[k]);
    const Vector3& b = boundary.Position(table.ChordEnd[k]);
    chords.push_back({{a.x, a.y, a.z}, {b.x, b.y, b.z}});
  }
  return chords;
}

// The same chord-crossing tests as re-segmentation makes, in plain double:
// the parameters of the nearest points of two chords within the margins.
int PlainDoubleCrossings(const std::vector<std::pair<std::vector<DoubleChord>, std::vector<DoubleChord>>>& plates) {
  int crossings = 0;
  for (const auto& [a, b] : plates) {
    for (const DoubleChord& p : a) {
      const double u[3] = {p.To[0] - p.From[0], p.To[1] - p.From[1], p.To[2] - p.From[2]};
      for (const DoubleChord& q : b) {
        const double v[3] = {q.To[0] - q.From[0], q.To[1] - q.From[1], q.To[2] - q.From[2]};
        const double w[3] = {p.From[0] - q.From[0], p.From[1] - q.From[1], p.From[2] - q.From[2]};
        const double uu = u[0] * u[0] + u[1] * u[1] + u[2] * u[2], vv = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
        const double uv = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
        const double denominator = uu * vv - uv * uv;
        if (uu == 0 || vv == 0 || denominator <= 1e-12 * uu * vv) continue;
        const double vw = v[0] * w[0] + v[1] * w[1] + v[2] * w[2], wu = w[0] * u[0] + w[1] * u[1] + w[2] * u[2];
        const double s = (uv * vw - vv * wu) / denominator;
        if (std::fabs(s - 0.5) >= 0.4999) continue;
        const double t = ((w[0] + s * u[0]) * v[0] + (w[1] + s * u[1]) * v[1] + (w[2] + s * u[2]) * v[2]) / vv;
        crossings += std::fabs(t - 0.5) < 0.4999;
      }
    }
  }
  return crossings;
}

void SegmentAll(SegmentArithmetic arithmetic, int& failures) {
  BoundaryPoints workspace;
  workspace.Arithmetic = arithmetic;
  for (int i = 0; i < Model.ElementCount; ++i) {
    if (!SegmentElement(Model.Elements[i], Model.ChordsA[i], Model.ChordsB[i], false, workspace)) ++failures;
  }
  benchmark::ClobberMemory();
}

// Re-segmentation with the fast tests, against the plain-double crossing
// tests of the same chords (plain_double_ms, the ratio) and against the
// extended computations they stand for (extended_ms), in the same run.
void FullResegmentation(benchmark::State& state) {
  BuildWorstCaseModel();
  int failures = 0;
  for (auto _ : state) SegmentAll(SegmentArithmetic::Fast, failures);
  int points = 0, chords = 0;
  for (int i = 0; i < Model.ElementCount; ++i) {
    for (int s = 0; s < MaxNodes; ++s) points += Model.Elements[i].Subdivisions[s];
    chords += Model.ChordsA[i].ChordCount + Model.ChordsB[i].ChordCount;
  }
  std::vector<std::pair<std::vector<DoubleChord>, std::vector<DoubleChord>>> plates;
  int pairs = 0;
  for (int i = 0; i < Model.ElementCount; ++i) {
    BoundaryPoints boundary;
    BuildBoundaryPoints(Model.Elements[i], boundary);
    plates.push_back({ChordsOf(Model.ChordsA[i], boundary), ChordsOf(Model.ChordsB[i], boundary)});
    pairs += Model.ChordsA[i].ChordCount * Model.ChordsB[i].ChordCount;
  }
  int crossings = 0;
  CompareWithReference(
      state, 10, "resegmentation", [&] { SegmentAll(SegmentArithmetic::Fast, failures); }, "plain_double",
      [&] { benchmark::DoNotOptimize(crossings = PlainDoubleCrossings(plates)); });
  state.counters["extended_ms"] = MillisecondsPerCall(3, [&] { SegmentAll(SegmentArithmetic::Extended, failures); });
  state.counters["boundary_points"] = points;
  state.counters["chords"] = chords;
  state.counters["crossing_tests"] = pairs;
  state.counters["plain_double_crossings"] = crossings;
  state.counters["failures"] = failures;
}
BENCHMARK(FullResegmentation)->Unit(benchmark::kMillisecond);

void SegmentCountOfTheFullModel(benchmark::State& state) {
  BuildWorstCaseModel();
  int32_t total = 0;
  for (auto _ : state) benchmark::DoNotOptimize(total = SegmentTotal(Model));
  state.counters["segments"] = total;
  state.counters["distinct_spans"] = BuildSpanList(Model).Count;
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
      for (int k = 0; k < earlier && !found; ++k) found = SameSpan(Model, i, j, listed[k]);
      if (!found) listed[count++] = {static_cast<uint8_t>(i), static_cast<uint8_t>(j)};
    }
  }
  return count;
}

void DistinctSpanSearch(benchmark::State& state) {
  BuildWorstCaseModel();
  int listed = 0;
  for (auto _ : state) benchmark::DoNotOptimize(listed = BuildSpanList(Model).Count);
  int scanned = 0;
  CompareWithReference(
      state, 5, "search", [&] { listed = BuildSpanList(Model).Count; }, "scan_reference",
      [&] { scanned = ScannedSpanCount(); });
  state.counters["distinct_spans"] = listed;
  state.counters["scanned_spans"] = scanned;
}
BENCHMARK(DistinctSpanSearch)->Unit(benchmark::kMillisecond);

}  // namespace
