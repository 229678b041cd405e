// Sweeps through the pool of nec2c runs against the reference measured in
// the same run: one nec2c run of the whole sweep (the deck with one FR card
// of all the steps). Each row prints the speed-up, the ideal for equal
// steps (steps over the rounds the cores need) and the aim.
//
// Brief by default, so that it runs on 2 cores within the test script's
// time; KORVANEX_BENCH_LONG=1 runs the full rows (1,500 segments at 201
// steps, 483 segments at 64 steps: several minutes on 15 cores). The brief
// rows keep the step-to-core shapes of the full ones on any core count.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "compute/nec_run.h"
#include "compute/piece_runner.h"
#include "compute/sweep.h"
#include "compute/sweep_run.h"

namespace {

bool LongMode() {
  const char* value = std::getenv("KORVANEX_BENCH_LONG");
  return value && *value && std::string(value) != "0";
}

// A three-element beam of `segments` segments in all.
std::string Beam(int segments) {
  const int n = segments / 3;
  return "CM three-element beam\nCE\nGW 1 " + std::to_string(n) + " -1.1 -2.6 0 -1.1 2.6 0 0.005\n" +
         "GW 2 " + std::to_string(n) + " 0 -2.45 0 0 2.45 0 0.005\nGW 3 " + std::to_string(n) +
         " 1.0 -2.3 0 1.0 2.3 0 0.005\nGE 0\nFR 0 1 0 0 29 0\nEX 0 2 " + std::to_string(n / 2 + 1) +
         " 0 1 0\nRP 0 1 73 1000 90 0 0 5\nEN\n";
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// CPU seconds of the children reaped so far.
double ChildrenSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Times the sweep and the single run alternately, `rounds` times, and
// prints the medians.
void TimeSweep(benchmark::State& state, int segments, int steps, double aim) {
  const int cores = UsableCores();
  const std::string deck = Beam(segments);
  const SweepRequest request{27, 31, steps};
  const int rounds = std::max<int>(1, static_cast<int>(state.max_iterations));
  std::vector<double> single, pooled, singleCpu, pooledCpu;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    double cpu = ChildrenSeconds();
    DeckComputation one = ComputeDeckText(SweepPieceDeck(deck, request, 0, request.Steps));
    single.push_back(Seconds(start));
    singleCpu.push_back(ChildrenSeconds() - cpu);
    start = std::chrono::steady_clock::now();
    cpu = ChildrenSeconds();
    DeckComputation swept = ComputeSweep(deck, request, cores);
    pooled.push_back(Seconds(start));
    pooledCpu.push_back(ChildrenSeconds() - cpu);
    if (one.Fault != RunFault::None || swept.Fault != RunFault::None) {
      state.SkipWithError("nec2c did not compute the sweep");
      return;
    }
  }
  (void)rounds;
  const int workers = std::min(cores, MaxLiveDirectories);
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const double one = median(single), pool = median(pooled);
  const double oneCpu = median(singleCpu), poolCpu = median(pooledCpu);
  state.counters["cores"] = cores;
  state.counters["segments"] = segments;
  state.counters["steps"] = steps;
  state.counters["pieces"] = static_cast<double>(PlanSweep(deck, request, workers).size());
  state.counters["single_run_ms"] = 1000 * one;
  state.counters["pool_ms"] = 1000 * pool;
  state.counters["speed_up"] = one / pool;
  const double ideal = static_cast<double>(steps) / std::ceil(static_cast<double>(steps) / workers);
  state.counters["ideal"] = ideal;
  // What the machine allows: the same steps cost more CPU side by side
  // (nec2c runs share the memory bus and the last-level cache) than one
  // after another, and the pool's ceiling is the ideal at that cost. Its
  // share of the ceiling is how busy it keeps the cores to the end.
  const double cost = poolCpu / oneCpu;
  state.counters["step_cost_side_by_side"] = cost;
  state.counters["ceiling"] = ideal / cost;
  state.counters["of_ceiling"] = (one / pool) / (ideal / cost);
  state.counters["aim"] = aim;
}

// 201 steps on 15 cores: 13.4 steps a core. Aim: 0.9 x cores.
void BM_SweepManyStepsPerCore(benchmark::State& state) {
  const int cores = UsableCores();
  const bool full = LongMode();
  const int steps = full ? 201 : std::min(MostSweepSteps, static_cast<int>(std::ceil(201.0 / 15 * cores)));
  TimeSweep(state, full ? 1500 : 240, steps, 0.9 * std::min(cores, steps));
}
BENCHMARK(BM_SweepManyStepsPerCore)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// A short step: 117 segments at 16 steps. Aim: never slower than one run,
// at least 2 x.
void BM_SweepShortSteps(benchmark::State& state) { TimeSweep(state, 117, 16, 2); }
BENCHMARK(BM_SweepShortSteps)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// 64 steps on 15 cores: 5 rounds, 4.3 steps a core. Aim: within 5 % of the
// ideal.
void BM_SweepFewRounds(benchmark::State& state) {
  const int cores = UsableCores();
  const bool full = LongMode();
  const int steps = full ? 64 : std::min(MostSweepSteps, static_cast<int>(std::ceil(64.0 / 15 * cores)));
  const int workers = std::min(cores, MaxLiveDirectories);
  TimeSweep(state, full ? 483 : 240, steps, 0.95 * steps / std::ceil(static_cast<double>(steps) / workers));
}
BENCHMARK(BM_SweepFewRounds)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
