// Reading the output of a large run: two parallel wires of 1000 segments
// each and a full 3-D pattern (37 x 73 directions). The reference is the
// nec2c run that wrote the output, timed once in this same run: reading
// must take a small part of it (the aim is under 5 %).
#include <benchmark/benchmark.h>

#include <chrono>

#include "compute/nec_output_parser.h"
#include "compute/nec_run.h"

namespace {

const char* const LargeDeck =
    "CM two parallel wires, 2000 segments, full pattern\r\nCE\r\n"
    "GW 1 1000 0 -50 0 0 50 0 0.001\r\nGW 2 1000 2 -50 0 2 50 0 0.001\r\nGE 0\r\n"
    "FR 0 1 0 0 29 0\r\nEX 0 1 500 0 1 0\r\nRP 0 37 73 1000 0 0 5 5\r\nEN\r\n";

struct LargeRun {
  DeckComputation Computed;
  double Seconds = 0;  // wall time of the whole computation with nec2c
};

const LargeRun& Run() {
  static const LargeRun run = [] {
    LargeRun r;
    auto start = std::chrono::steady_clock::now();
    r.Computed = ComputeDeckText(LargeDeck, KeepOutput::Yes);
    r.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return r;
  }();
  return run;
}

void BM_ParseLargeOutput(benchmark::State& state) {
  const LargeRun& run = Run();
  if (run.Computed.Fault != RunFault::None) {
    state.SkipWithError(("nec2c did not compute the deck: " + run.Computed.Message).c_str());
    return;
  }
  double parsing = 0;
  size_t cuts = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    NecResults results = ParseNecOutput(run.Computed.Output);
    parsing += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cuts = results.Computations.empty() ? 0 : results.Computations[0].Cuts.size();
    benchmark::DoNotOptimize(results);
  }
  const double perParse = parsing / static_cast<double>(state.iterations());
  state.counters["output_bytes"] = static_cast<double>(run.Computed.Output.size());
  state.counters["segments"] = run.Computed.Results.SegmentCount;
  state.counters["cuts"] = static_cast<double>(cuts);
  state.counters["nec2c_ms"] = run.Seconds * 1000;
  state.counters["parse_ms"] = perParse * 1000;
  state.counters["parse_percent_of_nec2c"] = 100 * perParse / run.Seconds;
}
BENCHMARK(BM_ParseLargeOutput)->Unit(benchmark::kMillisecond);

}  // namespace
