// A 64-step sweep of a three-element beam of 300 segments: the pool of
// nec2c runs (one per core) against one nec2c run of the same sweep (the
// deck with an FR card of 64 steps), both timed in this run. The aim: a
// speed-up of at least 0.7 times the cores (at most the 64 steps).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "compute/nec_run.h"
#include "compute/sweep.h"
#include "compute/sweep_run.h"

namespace {

const char* const Beam =
    "CM three-element beam, 300 segments\nCE\n"
    "GW 1 100 -1.1 -2.6 0 -1.1 2.6 0 0.005\nGW 2 100 0 -2.45 0 0 2.45 0 0.005\n"
    "GW 3 100 1.0 -2.3 0 1.0 2.3 0 0.005\nGE 0\nFR 0 1 0 0 29 0\nEX 0 2 50 0 1 0\n"
    "RP 0 1 73 1000 90 0 0 5\nEN\n";
const SweepRequest Request{27, 31, 64};

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Sweep64Steps(benchmark::State& state) {
  const int cores = UsableCores();
  double single = 0, pooled = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    DeckComputation one = ComputeDeckText(SweepPieceDeck(Beam, Request, 0, Request.Steps));
    single += Seconds(start);
    start = std::chrono::steady_clock::now();
    DeckComputation swept = ComputeSweep(Beam, Request, cores);
    pooled += Seconds(start);
    if (one.Fault != RunFault::None || swept.Fault != RunFault::None) {
      state.SkipWithError("nec2c did not compute the sweep");
      return;
    }
    benchmark::DoNotOptimize(swept);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["cores"] = cores;
  state.counters["single_run_ms"] = 1000 * single / runs;
  state.counters["pool_ms"] = 1000 * pooled / runs;
  state.counters["speed_up"] = single / pooled;
  state.counters["aim"] = 0.7 * std::min(cores, Request.Steps);
}
BENCHMARK(BM_Sweep64Steps)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
