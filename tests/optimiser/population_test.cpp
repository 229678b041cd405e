// The global method's population: its generations computed at once, its
// goals met, its seed, Esc, and a failing candidate among the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "model/store.h"
#include "optimiser/variables.h"
#include "tests/optimiser/optimiser_models.h"

namespace {

// A local runner that records how many decks each start hands it and can
// make the first deck of a start fail, stopping the others as a failing
// piece stops them.
class CountingRunner : public PieceRunner {
 public:
  explicit CountingRunner(int workers) : inner_(workers, -1) {}
  int Workers() const override { return inner_.Workers(); }
  bool Start(const std::vector<std::string>& decks, DeckComputation& failure) override {
    Starts.push_back(static_cast<int>(decks.size()));
    if (OnStart) OnStart(static_cast<int>(Starts.size()));
    return inner_.Start(decks, failure);
  }
  bool Running() override { return inner_.Running(); }
  PieceProgress Progress() override { return inner_.Progress(); }
  void WaitForAnEnd(int mostMs) override { inner_.WaitForAnEnd(mostMs); }
  void Cancel() override { inner_.Cancel(); }
  std::vector<DeckComputation> Finish() override {
    std::vector<DeckComputation> done = inner_.Finish();
    if (FailFirstDeckOfStart == static_cast<int>(Starts.size())) {
      done[0].Fault = RunFault::NecError;
      done[0].Message = "nec2c failed here.";
      for (size_t k = 1; k < done.size(); ++k) done[k] = CancelledComputation();
    }
    return done;
  }
  std::vector<int> Starts;
  int FailFirstDeckOfStart = 0;  // from 1; 0: none
  std::function<void(int)> OnStart;

 private:
  LocalPieceRunner inner_;
};

SearchSettings Global(int evaluations, uint32_t seed = 1) {
  SearchSettings s;
  s.Method = SearchMethod::Global;
  s.Evaluations = evaluations;
  s.Seed = seed;
  return s;
}

std::vector<Variable> YagiVariables() { return TestCases()[1].Variables; }

}  // namespace

TEST(Population, MeetsTheDipolesAndTheYagisGoalsWithEachGenerationOnTheRunnerAtOnce) {
  const std::vector<TestCase> all = TestCases();
  const std::pair<TestCase, int> cases[] = {{all[0], 10}, {all[1], 25}};  // 5 candidates per variable, 10 at least
  for (const auto& [c, candidates] : cases) {
    SCOPED_TRACE(c.Name);
    OptimisationSetup setup;
    std::string problem;
    ASSERT_TRUE(SetupForCase(c, setup, problem)) << problem;
    // Four workers: a candidate's band stays one deck among so many candidates.
    CountingRunner runner(4);
    const SearchReport report = RunSearch(setup, Global(200), runner, QuietWatch());
    EXPECT_FALSE(report.Start.AllMet);
    ASSERT_TRUE(report.Best.AllMet) << report.Evaluations << " evaluations, " << SearchEndText(report.End);
    EXPECT_EQ(report.End, SearchEnd::GoalsMet);
    // The start alone, then the first generation (every other candidate,
    // each with a deck per goal) in one start of the runner.
    ASSERT_GE(runner.Starts.size(), 2u);
    EXPECT_EQ(runner.Starts[1], static_cast<int>((candidates - 1) * c.Goals.size()));
    EXPECT_GE(report.Evaluations, candidates);
    // The search leaves the store as it found it.
    EXPECT_FLOAT_EQ(Model.Elements[0].Nodes[1].y, setup.Start->Elements[0].Nodes[1].y);
  }
}

TEST(Population, TheSameSeedRepeatsTheRunAndAnotherSeedDoesNot) {
  BuildDetunedYagi();
  OptimisationSetup setup;
  std::string problem;
  // A VSWR of 1 is never met: the run goes through the population and the
  // polish to its limit.
  ASSERT_TRUE(SetupFor(1, 6, 145, YagiVariables(), {Band(144, 146, 3, 1)}, setup, problem)) << problem;
  LocalPieceRunner runner(0, -1);
  auto tried = [&](uint32_t seed) {
    std::vector<std::vector<long double>> values;
    SearchWatch watch = QuietWatch();
    watch.Evaluated = [&](const SearchReport&, const Evaluation&, const std::vector<long double>& v) {
      values.push_back(v);
    };
    const SearchReport report = RunSearch(setup, Global(60, seed), runner, watch);
    values.push_back(report.BestValues);
    return values;
  };
  const std::vector<std::vector<long double>> first = tried(3);
  EXPECT_EQ(first.size(), 61u);  // the limit reached, then the best
  EXPECT_EQ(tried(3), first);
  EXPECT_NE(tried(4), first);
}

TEST(Population, EscDuringAGenerationKeepsTheBestOfTheGenerationsBefore) {
  BuildDetunedYagi();
  OptimisationSetup setup;
  std::string problem;
  ASSERT_TRUE(SetupFor(1, 6, 145, YagiVariables(), {Band(144, 146, 3, 1.1L)}, setup, problem)) << problem;
  CountingRunner runner(4);
  bool escape = false;
  // Esc while the second generation (the runner's third start) computes.
  runner.OnStart = [&](int start) { escape = start == 3; };
  double lowest = 1e30;
  std::vector<long double> lowestValues;
  SearchWatch watch = QuietWatch();
  watch.Poll = [&] { return !escape; };
  watch.Evaluated = [&](const SearchReport&, const Evaluation& e, const std::vector<long double>& v) {
    if (e.Computed && e.Score < lowest) {
      lowest = e.Score;
      lowestValues = v;
    }
  };
  const SearchReport report = RunSearch(setup, Global(200), runner, watch);
  EXPECT_EQ(report.End, SearchEnd::Stopped);
  EXPECT_EQ(runner.Starts.size(), 3u);
  EXPECT_EQ(report.Evaluations, 25);  // the start and the first generation
  EXPECT_EQ(report.Best.Score, lowest);
  EXPECT_EQ(report.BestValues, lowestValues);
  EXPECT_LT(report.Best.Score, report.Start.Score);
  EXPECT_FLOAT_EQ(Model.Elements[2].Nodes[0].x, 0.55f);
}

TEST(Population, ACandidateThatFailsIsScoredAsFailingAndTheOthersAreComputedAgain) {
  BuildLongDipole();
  OptimisationSetup setup;
  std::string problem;
  ASSERT_TRUE(SetupFor(0, 7, 29, {LengthOf(0, 0.935L, 1.0L)}, {Resonance(29), Band(28, 30, 3, 2)}, setup,
                       problem))
      << problem;
  const std::vector<std::vector<long double>> candidates = {{0.94L}, {0.96L}, {0.98L}};
  CountingRunner runner(2);
  runner.FailFirstDeckOfStart = 1;
  std::vector<Evaluation> together;
  ASSERT_TRUE(EvaluateTogether(setup, candidates, runner, QuietWatch().Poll, together));
  // Two decks each; the second start holds the two candidates stopped by the failure.
  EXPECT_EQ(runner.Starts, (std::vector<int>{6, 4}));
  ASSERT_EQ(together.size(), 3u);
  EXPECT_FALSE(together[0].Computed);
  EXPECT_EQ(together[0].Failure, "nec2c failed here.");
  EXPECT_EQ(together[0].Score, FailedScore);
  for (size_t c = 1; c < 3; ++c) {
    Evaluation alone;
    LocalPieceRunner one(1, -1);
    ASSERT_TRUE(Evaluate(setup, candidates[c], one, QuietWatch().Poll, alone));
    ASSERT_TRUE(together[c].Computed) << together[c].Failure;
    EXPECT_EQ(together[c].Score, alone.Score);
    EXPECT_EQ(together[c].Figures[0].Reactance, alone.Figures[0].Reactance);
  }
}

TEST(Population, TheTimeAndTheEvaluationLimitsEndTheSearchWithTheBestSoFar) {
  struct Case {
    const char* Name;
    int Evaluations;
    long double Seconds;
    SearchEnd End;
    int Done;
  };
  // Each evaluation takes 3 s on the search's clock: the time is up once the
  // first generation (the start and 24 candidates) is in. Within 30
  // evaluations the population has 17 before the polish takes the rest.
  const Case cases[] = {{"time", 200, 10, SearchEnd::TimeLimit, 25},
                        {"evaluations", 30, 0, SearchEnd::EvaluationLimit, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    BuildDetunedYagi();
    OptimisationSetup setup;
    std::string problem;
    ASSERT_TRUE(SetupFor(1, 6, 145, YagiVariables(), {Band(144, 146, 3, 1)}, setup, problem)) << problem;
    LocalPieceRunner runner(0, -1);
    SearchSettings settings = Global(c.Evaluations);
    settings.Seconds = c.Seconds;
    double now = 0, lowest = 1e30;
    SearchWatch watch = QuietWatch();
    watch.Clock = [&] { return now; };
    watch.Evaluated = [&](const SearchReport&, const Evaluation& e, const std::vector<long double>&) {
      now += 3;
      if (e.Computed) lowest = std::min(lowest, e.Score);
    };
    const SearchReport report = RunSearch(setup, settings, runner, watch);
    EXPECT_EQ(report.End, c.End);
    EXPECT_EQ(report.Evaluations, c.Done);
    EXPECT_EQ(report.Best.Score, lowest);
  }
}
