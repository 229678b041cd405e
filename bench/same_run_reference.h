// A figure and its reference timed side by side in the same run, for the
// counters the speed benchmarks print (the ratio is the figure over the
// reference; no benchmark asserts a time).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

// The best of three rounds of `runs` calls, in milliseconds a call: the
// least disturbed by other work on a shared machine.
template <typename F>
double MillisecondsPerCall(int runs, F&& call) {
  double best = 1e300;
  for (int round = 0; round < 3; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < runs; ++r) call();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    best = std::min(best, ms / runs);
  }
  return best;
}

// Sets `name`_ms, `reference`_ms and ratio from the two timings.
template <typename F, typename G>
void CompareWithReference(benchmark::State& state, int runs, const std::string& name, F&& figure,
                          const std::string& reference, G&& referenceCall) {
  const double figureMs = MillisecondsPerCall(runs, figure);
  const double referenceMs = MillisecondsPerCall(runs, referenceCall);
  state.counters[name + "_ms"] = figureMs;
  state.counters[reference + "_ms"] = referenceMs;
  state.counters["ratio"] = figureMs / referenceMs;
}
