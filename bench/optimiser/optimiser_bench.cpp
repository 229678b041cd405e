// The optimiser's speed against references measured in the same run: an
// evaluation against one nec2c run of its deck, a band goal's evaluation on
// all cores against one nec2c run of the whole band (and the share of the
// cores its nec2c children kept busy), and, with KORVANEX_BENCH_LONG=1,
// the NLopt methods compared on the test cases (evaluations needed, time,
// goals met) from which the local and the global method were chosen; one
// generation of the global method's population computed at once against
// its candidates one by one; and the population against NLopt's CRS2.
#include <benchmark/benchmark.h>
#include <nlopt.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "compute/nec_run.h"
#include "compute/piece_runner.h"
#include "model/store.h"
#include "segmentation/geometry_plan.h"
#include "segmentation/segment.h"
#include "tests/optimiser/optimiser_models.h"

namespace {

bool LongMode() {
  const char* value = std::getenv("KORVANEX_BENCH_LONG");
  return value && *value && std::string(value) != "0";
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double ChildCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// One evaluation of the dipole's resonance against one nec2c run of the
// deck it writes.
void EvaluationAgainstOneRun(benchmark::State& state) {
  BuildLongDipole();
  OptimisationSetup setup;
  std::string problem;
  if (!SetupFor(0, 7, 29, {LengthOf(0, 0.935L, 1.0L)}, {Resonance(29)}, setup, problem)) {
    state.SkipWithError(problem.c_str());
    return;
  }
  LocalPieceRunner runner(0, -1);
  const std::string deck = WriteEvaluationDecks(setup.Deck, PlanGeometry(Model), setup.Goals, 1).Decks[0];
  const int runs = LongMode() ? 200 : 20;
  double evaluation = 0, single = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < runs; ++k) {
      Evaluation e;
      Evaluate(setup, {0.97L + 0.0001L * k}, runner, [] { return true; }, e);
      if (!e.Computed) state.SkipWithError(e.Failure.c_str());
    }
    evaluation += Seconds(start);
    start = std::chrono::steady_clock::now();
    for (int k = 0; k < runs; ++k) ComputeDeckText(deck);
    single += Seconds(start);
  }
  const double n = static_cast<double>(state.iterations()) * runs;
  state.counters["evaluations_per_s"] = n / evaluation;
  state.counters["evaluation_ms"] = 1000 * evaluation / n;
  state.counters["one_nec2c_run_ms"] = 1000 * single / n;
  state.counters["ratio"] = evaluation / single;
}
BENCHMARK(EvaluationAgainstOneRun)->Iterations(1)->Unit(benchmark::kMillisecond);

// A band goal of the Yagi on all cores against one nec2c run of the band,
// and how busy its nec2c children kept the cores.
void BandGoalOnAllCores(benchmark::State& state) {
  BuildDetunedYagi();
  const int points = LongMode() ? 101 : 31;
  OptimisationSetup setup;
  std::string problem;
  if (!SetupFor(1, 6, 145, {LengthOf(1, 0.9L, 1.15L)}, {Band(144, 146, points, 2)}, setup, problem)) {
    state.SkipWithError(problem.c_str());
    return;
  }
  const int cores = UsableCores();
  LocalPieceRunner runner(cores, -1);
  const std::string whole = WriteEvaluationDecks(setup.Deck, PlanGeometry(Model), setup.Goals, 1).Decks[0];
  double wall = 0, cpu = 0, single = 0;
  for (auto _ : state) {
    const double before = ChildCpuSeconds();
    auto start = std::chrono::steady_clock::now();
    Evaluation e;
    Evaluate(setup, {1}, runner, [] { return true; }, e);
    wall += Seconds(start);
    cpu += ChildCpuSeconds() - before;
    if (!e.Computed) state.SkipWithError(e.Failure.c_str());
    start = std::chrono::steady_clock::now();
    ComputeDeckText(whole);
    single += Seconds(start);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["cores"] = cores;
  state.counters["points"] = points;
  state.counters["evaluation_ms"] = 1000 * wall / n;
  state.counters["one_run_of_the_band_ms"] = 1000 * single / n;
  state.counters["speed_up"] = single / wall;
  state.counters["cpu_use"] = cpu / (wall * cores);  // 1: every core busy all the time
}
BENCHMARK(BandGoalOnAllCores)->Iterations(LongMode() ? 5 : 2)->Unit(benchmark::kMillisecond);

// One search of the case with `search`, timed, and a line on standard error
// (the case, the seed, the method's name, the evaluations, the time, the
// end and the score); false when the case has no setup.
bool TimedSearch(benchmark::State& state, const TestCase& c, const char* name, SearchMethod method, int seed,
                 int evaluations,
                 const std::function<SearchReport(const OptimisationSetup&, const SearchSettings&)>& search,
                 SearchReport& report, double& seconds) {
  OptimisationSetup setup;
  std::string problem;
  if (!SetupForCase(c, setup, problem)) {
    state.SkipWithError(problem.c_str());
    return false;
  }
  SearchSettings settings;
  settings.Method = method;
  settings.Evaluations = evaluations;
  settings.Seed = static_cast<uint32_t>(seed);
  const auto start = std::chrono::steady_clock::now();
  report = search(setup, settings);
  seconds = Seconds(start);
  std::fprintf(stderr, "%-7s seed %d %-20s %4d evaluations %7.2f s  %-28s score %.4g\n", c.Name, seed, name,
               report.Evaluations, seconds, SearchEndText(report.End).c_str(), report.Best.Score);
  return true;
}

// Every method on every case, a line each on standard error.
void MethodsOnTheTestCases(benchmark::State& state) {
  const std::pair<const char*, int> methods[] = {
      {"LN_BOBYQA", NLOPT_LN_BOBYQA},     {"LN_COBYLA", NLOPT_LN_COBYLA}, {"LN_NELDERMEAD", NLOPT_LN_NELDERMEAD},
      {"LN_SBPLX", NLOPT_LN_SBPLX},       {"GN_CRS2_LM", NLOPT_GN_CRS2_LM}, {"GN_ISRES", NLOPT_GN_ISRES},
      {"GN_DIRECT_L", NLOPT_GN_DIRECT_L}, {"GN_ESCH", NLOPT_GN_ESCH},
  };
  int met = 0, runs = 0;
  for (auto _ : state) {
    LocalPieceRunner runner(0, -1);
    for (const TestCase& c : TestCases()) {
      for (const auto& [name, algorithm] : methods) {
        const int nlopt = algorithm;
        SearchReport report;
        double took = 0;
        auto search = [&](const OptimisationSetup& setup, const SearchSettings& settings) {
          return RunSearchWith(nlopt, setup, settings, runner, QuietWatch());
        };
        if (!TimedSearch(state, c, name, SearchMethod::Local, 1, 600, search, report, took)) return;
        met += report.Best.AllMet;
        ++runs;
      }
    }
  }
  state.counters["runs"] = runs;
  state.counters["goals_met"] = met;
}

// One generation of the population (25 candidates) of the Yagi computed
// at once, against the same candidates evaluated one after another, and the
// share of the cores the generation's nec2c children kept busy; with the
// test's segments (process starts outweigh nec2c's work) and with segments
// of `state.range(0)` mm (nec2c's matrix outweighs them).
void GenerationOnAllCores(benchmark::State& state) {
  const TestCase yagi = TestCases()[1];
  yagi.Build();
  if (state.range(0) > 0) {
    Model.NominalSegmentLength = static_cast<float>(state.range(0)) / 1000;
    for (int e = 0; e < Model.ElementCount; ++e) {
      SegmentElement(Model.Elements[e], Model.ChordsA[e], Model.ChordsB[e], true);
    }
  }
  OptimisationSetup setup;
  std::string problem;
  if (!SetupFor(yagi.Element, Model.Elements[1].Subdivisions[0] / 2 + 1, yagi.Mhz, yagi.Variables, yagi.Goals,
                setup, problem)) {
    state.SkipWithError(problem.c_str());
    return;
  }
  const int cores = UsableCores();
  LocalPieceRunner runner(cores, -1);
  const int count = 25;
  std::vector<std::vector<long double>> candidates;
  for (int c = 0; c < count; ++c) {
    std::vector<long double> values;
    for (const Variable& v : setup.Variables) values.push_back(v.Min + (v.Max - v.Min) * (c + 0.5L) / count);
    candidates.push_back(values);
  }
  double together = 0, cpu = 0, oneByOne = 0;
  for (auto _ : state) {
    const double before = ChildCpuSeconds();
    auto start = std::chrono::steady_clock::now();
    std::vector<Evaluation> results;
    EvaluateTogether(setup, candidates, runner, [] { return true; }, results);
    together += Seconds(start);
    cpu += ChildCpuSeconds() - before;
    for (const Evaluation& e : results) {
      if (!e.Computed) state.SkipWithError(e.Failure.c_str());
    }
    start = std::chrono::steady_clock::now();
    for (const std::vector<long double>& values : candidates) {
      Evaluation e;
      Evaluate(setup, values, runner, [] { return true; }, e);
    }
    oneByOne += Seconds(start);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["cores"] = cores;
  state.counters["segments"] = Model.Elements[0].Subdivisions[0] * 3;
  state.counters["candidates"] = count;
  state.counters["generation_ms"] = 1000 * together / n;
  state.counters["one_by_one_ms"] = 1000 * oneByOne / n;
  state.counters["speed_up"] = oneByOne / together;
  state.counters["cpu_use"] = cpu / (together * cores);  // 1: every core busy all the time
}
BENCHMARK(GenerationOnAllCores)
    ->Arg(0)
    ->Arg(LongMode() ? 8 : 15)
    ->Iterations(LongMode() ? 3 : 1)
    ->Unit(benchmark::kMillisecond);

// The global method as it is (the population, then the polish) against
// NLopt's CRS2 as the global method was before, on the test cases (brief:
// the dipole; long: all three, six seeds each): a line per run on
// standard error, the totals as counters.
void GlobalMethodsOnTheTestCases(benchmark::State& state) {
  std::vector<TestCase> cases = TestCases();
  if (!LongMode()) cases.resize(1);
  const int seeds = LongMode() ? 6 : 1;
  double seconds[2] = {0, 0};
  int evaluations[2] = {0, 0}, met[2] = {0, 0};
  for (auto _ : state) {
    LocalPieceRunner runner(0, -1);
    for (const TestCase& c : cases) {
      for (int seed = 1; seed <= seeds; ++seed) {
        for (int method = 0; method < 2; ++method) {
          SearchReport report;
          double took = 0;
          auto search = [&](const OptimisationSetup& setup, const SearchSettings& settings) {
            return method == 0 ? RunSearchWith(EarlierGlobalAlgorithm(), setup, settings, runner, QuietWatch())
                               : RunSearch(setup, settings, runner, QuietWatch());
          };
          const char* name = method == 0 ? "CRS2 through NLopt" : "population + polish";
          if (!TimedSearch(state, c, name, SearchMethod::Global, seed, LongMode() ? 600 : 200, search, report, took)) {
            return;
          }
          seconds[method] += took;
          evaluations[method] += report.Evaluations;
          met[method] += report.Best.AllMet;
        }
      }
    }
  }
  state.counters["crs2_evaluations"] = evaluations[0];
  state.counters["crs2_s"] = seconds[0];
  state.counters["crs2_met"] = met[0];
  state.counters["population_evaluations"] = evaluations[1];
  state.counters["population_s"] = seconds[1];
  state.counters["population_met"] = met[1];
}
BENCHMARK(GlobalMethodsOnTheTestCases)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int RegisterMethods = [] {
  if (LongMode()) {
    benchmark::RegisterBenchmark("MethodsOnTheTestCases", MethodsOnTheTestCases)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  }
  return 0;
}();
