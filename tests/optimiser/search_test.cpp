// The searches the optimiser is for, on small decks computed by nec2c.
#include <gtest/gtest.h>

#include <cmath>

#include "compute/nec_run.h"
#include "compute/sweep_run.h"
#include "model/store.h"
#include "modelfiles/model_file_paths.h"
#include "nec/pattern_deck.h"
#include "optimiser/variables.h"
#include "tests/optimiser/optimiser_models.h"
#include "tests/support/console_fixture.h"

namespace {

// The time limit is left at its default; the test that needs one sets Seconds afterwards.
SearchSettings Settings(SearchMethod method, int evaluations, uint32_t seed = 1) {
  SearchSettings s;
  s.Method = method;
  s.Evaluations = evaluations;
  s.Seed = seed;
  return s;
}

// The factor at which X crosses 0, from evaluations at factors low, low +
// step, ... high, interpolated between the two around the crossing.
long double SweptResonantFactor(const OptimisationSetup& setup, PieceRunner& runner, long double low,
                                long double high, long double step) {
  // These hold the previous step's factor and X, and mean nothing until the first step is done;
  // the f > low check below guards that.
  long double lastFactor = 0, lastX = 0;
  // The extra half step keeps the last factor in the sweep when the repeated additions round to
  // slightly above high.
  for (long double f = low; f <= high + step / 2; f += step) {
    Evaluation e;
    EXPECT_TRUE(Evaluate(setup, {f}, runner, QuietWatch().Poll, e));
    EXPECT_TRUE(e.Computed) << e.Failure;
    const long double x = e.Figures[0].Reactance;
    // A straight line through the two points gives the zero. With X = -2 at 0.950 and 3 at 0.951
    // it is 0.950 + 0.001 * (-2) / (-2 - 3) = 0.9504.
    if (f > low && (lastX < 0) != (x < 0)) return lastFactor + (f - lastFactor) * lastX / (lastX - x);
    lastFactor = f;
    lastX = x;
  }
  ADD_FAILURE() << "X does not cross 0 between the factors " << static_cast<double>(low) << " and "
                << static_cast<double>(high);
  return 0;
}

}  // namespace

// Checks the search against a result found without it: the same setup is evaluated along a row of
// lengths and the crossing of X is compared with the search's best factor.
TEST(Search, ADipoleMadeResonantByItsLengthMatchesAFineSweepOfLengths) {
  BuildLongDipole();
  OptimisationSetup setup;
  std::string problem;
  ASSERT_TRUE(SetupFor(0, 7, 29, {LengthOf(0, 0.935L, 1.0L)}, {Resonance(29)}, setup, problem)) << problem;
  LocalPieceRunner runner(0, -1);
  const SearchReport report = RunSearch(setup, Settings(SearchMethod::Local, 60), runner, QuietWatch());
  ASSERT_TRUE(report.BestFound);
  EXPECT_FALSE(report.Start.AllMet);
  EXPECT_EQ(report.End, SearchEnd::GoalsMet);
  EXPECT_LT(std::fabs(report.Best.Figures[0].Reactance), 0.5);
  // The search leaves the model as it was.
  EXPECT_FLOAT_EQ(Model.Elements[0].Nodes[1].y - Model.Elements[0].Nodes[0].y, 5.15f);
  const long double swept = SweptResonantFactor(setup, runner, 0.935L, 1.0L, 0.001L);
  // The tolerance is 0.1 % of the factor, about the size of one sweep step, or some 5 mm on the
  // 5.15 m wire.
  EXPECT_LT(std::fabs(report.BestValues[0] - swept) / swept, 0.001L)
      << static_cast<double>(report.BestValues[0]) << " against " << static_cast<double>(swept);
}

TEST(Search, ADetunedYagiMeetsItsGoalsAndTheWrittenModelRecomputesToTheSameFigures) {
  BuildDetunedYagi();
  // BestValues follows this order. The first spacing moves the driven element and the director
  // together, the second the director alone, so the two gaps vary independently: 0.30 m may become
  // 0.20 to 0.45 m, and 0.25 m may become 0.15 to 0.40 m.
  const std::vector<Variable> variables = {LengthOf(0, 0.9L, 1.15L), LengthOf(1, 0.9L, 1.15L),
                                           LengthOf(2, 0.85L, 1.1L), SpacingOf(1, 2, 0, -0.1L, 0.15L),
                                           SpacingOf(2, 2, 0, -0.1L, 0.15L)};
  // Figures follows the order of the goals: 0 is the band's VSWR, 1 the front-to-back ratio.
  const std::vector<Goal> goals = {Band(144, 146, 5, 2), FrontToBack(145, 15)};
  OptimisationSetup setup;
  std::string problem;
  ASSERT_TRUE(SetupFor(1, 6, 145, variables, goals, setup, problem)) << problem;
  LocalPieceRunner runner(0, -1);
  const SearchReport report = RunSearch(setup, Settings(SearchMethod::Local, 400), runner, QuietWatch());
  EXPECT_FALSE(report.Start.AllMet);
  ASSERT_TRUE(report.Best.AllMet) << report.Evaluations << " evaluations, " << SearchEndText(report.End);
  EXPECT_LE(report.Best.Figures[0].Value, 2.0);
  EXPECT_GE(report.Best.Figures[1].Value, 15.0);

  // The model written, read back and computed by nec2c as the user would.
  ASSERT_TRUE(ApplyVariables(*setup.Start, variables, report.BestValues, problem)) << problem;
  TempDir dir;
  const ModelPath path = SplitModelPath(dir.File("yagi"));
  ASSERT_TRUE(WriteModelFiles(path, problem)) << problem;
  // Empties the store, so that what is computed below comes from the files and not from the values
  // just applied.
  ResetModelStore();
  ASSERT_TRUE(ReadModelFiles(path, problem)) << problem;
  PatternDeckAnswers answers;
  answers.Frequency = 145;
  answers.Sources.Count = 1;
  // The same source as in SetupFor above, element 1 at segment 6; another feed point would give
  // other figures.
  answers.Sources.Entries[0] = {1, 6, 1, 0};
  const std::string deck = PatternDeckText(answers);
  const DeckComputation single = ComputeDeckText(deck);
  ASSERT_EQ(single.Fault, RunFault::None) << single.Message;
  const GoalFigure fb = FigurePoint(goals[1], single.Results.Computations[0], 50);
  // Exact equality is meant: writing and reading the files must not change the model enough to
  // alter a figure of the computed result.
  EXPECT_EQ(fb.Value, report.Best.Figures[1].Value);
  // The range and the number of points are those of goals[0], so that the worst VSWR is looked for
  // at the same frequencies.
  const DeckComputation sweep = ComputeSweep(deck, {144, 146, 5}, 1);
  ASSERT_EQ(sweep.Fault, RunFault::None) << sweep.Message;
  const GoalFigure vswr = FigureVswr(goals[0], sweep.Results, 50);
  EXPECT_EQ(vswr.Value, report.Best.Figures[0].Value);
  EXPECT_EQ(vswr.AtMHz, report.Best.Figures[0].AtMHz);
}

TEST(Search, TheSameSeedGivesTheSameSearch) {
  BuildLongDipole();
  OptimisationSetup setup;
  std::string problem;
  ASSERT_TRUE(SetupFor(0, 7, 29, {LengthOf(0, 0.935L, 1.0L)}, {Resonance(29)}, setup, problem)) << problem;
  LocalPieceRunner runner(0, -1);
  // Returns the factor of every evaluation in order, then the best one. Comparing the whole path
  // tells seeds apart even when they end at nearly the same length.
  auto tried = [&](uint32_t seed) {
    std::vector<long double> values;
    SearchWatch watch = QuietWatch();
    watch.Evaluated = [&](const SearchReport&, const Evaluation&, const std::vector<long double>& v) {
      values.push_back(v[0]);
    };
    const SearchReport report = RunSearch(setup, Settings(SearchMethod::Global, 12, seed), runner, watch);
    values.push_back(report.BestValues[0]);
    return values;
  };
  const std::vector<long double> first = tried(7);
  EXPECT_EQ(tried(7), first);
  EXPECT_NE(tried(8), first);
}

TEST(Search, StoppingKeepsTheBestModelSoFar) {
  BuildDetunedYagi();
  OptimisationSetup setup;
  std::string problem;
  // A VSWR of 1.2 is asked for so that the search is still under way after five evaluations;
  // meeting the goal sooner would end it with GoalsMet instead of Stopped.
  ASSERT_TRUE(SetupFor(1, 6, 145, {LengthOf(1, 0.9L, 1.15L), SpacingOf(2, 2, 0, -0.1L, 0.15L)},
                       {Band(144, 146, 5, 1.2L)}, setup, problem))
      << problem;
  LocalPieceRunner runner(0, -1);
  int seen = 0;
  double lowest = 1e30;
  std::vector<long double> lowestValues;
  SearchWatch watch = QuietWatch();
  // The count rises only when an evaluation is reported, so the fifth one runs to its end and the
  // search stops before a sixth.
  watch.Poll = [&] { return seen < 5; };
  watch.Evaluated = [&](const SearchReport&, const Evaluation& e, const std::vector<long double>& v) {
    ++seen;
    // Keeps its own record of the best, to compare with the report. Candidates that failed to
    // compute are passed over, and of equal scores the first one stays.
    if (e.Computed && e.Score < lowest) {
      lowest = e.Score;
      lowestValues = v;
    }
  };
  const SearchReport report = RunSearch(setup, Settings(SearchMethod::Local, 100), runner, watch);
  EXPECT_EQ(report.End, SearchEnd::Stopped);
  EXPECT_EQ(report.Evaluations, 5);
  EXPECT_EQ(report.Best.Score, lowest);
  EXPECT_EQ(report.BestValues, lowestValues);
  // The store still holds the start.
  EXPECT_FLOAT_EQ(Model.Elements[2].Nodes[0].x, 0.55f);
}

TEST(Search, ATrapDipolesTrapsAndWiresAreTunedUntilBothBandsMatch) {
  BuildTrapDipole();
  // The inner wire is 4.75 m long, which at 0.25 m makes 19 segments. The source at segment 10 is
  // central only with this count, with nine segments on either side.
  ASSERT_EQ(Model.Elements[2].Subdivisions[0], 19);
  Variable outerLeft, outerRight, trapLeft, trapRight;
  outerLeft.Kind = outerRight.Kind = VariableKind::NodeCoordinate;
  outerLeft.First = 0;   // (0, -3.9, 0)
  outerRight.First = 5;  // (0, 3.9, 0)
  outerLeft.Axis = outerRight.Axis = 1;
  outerLeft.Min = -5;
  outerLeft.Max = -3.5L;
  outerRight.Min = 3.5L;
  outerRight.Max = 5;
  trapLeft.Kind = trapRight.Kind = VariableKind::LoadValue;
  // Loads are numbered from 1, unlike nodes and elements: load 1 sits on element 1 and load 2 on
  // element 3.
  trapLeft.First = 1;
  trapRight.First = 2;
  trapLeft.Axis = trapRight.Axis = 1;  // L
  // In henries; the range holds the model's 1.3e-6. The two traps are separate variables, as are
  // the wire ends, so nothing forces the tuned antenna to stay symmetrical.
  trapLeft.Min = trapRight.Min = 0.8e-6L;
  trapLeft.Max = trapRight.Max = 2e-6L;
  // The inner wire's ends, where the traps begin.
  Variable innerLeft = outerLeft, innerRight = outerRight;
  // The copies bring the kind and the axis along; the node and both bounds are replaced here. Node
  // 1 stays at -2.625 while node 2 may go from -2.5 to -2.2, so the left trap's wire becomes 0.125
  // to 0.425 m long.
  innerLeft.First = 2;
  innerRight.First = 3;
  innerLeft.Min = -2.5L;
  innerLeft.Max = -2.2L;
  innerRight.Min = 2.2L;
  innerRight.Max = 2.5L;
  // Each band is a single frequency, given as a range from it to itself with one point.
  const std::vector<Goal> goals = {Band(14.2L, 14.2L, 1, 1.5L), Band(28.5L, 28.5L, 1, 1.5L)};
  OptimisationSetup setup;
  std::string problem;
  ASSERT_TRUE(SetupFor(2, 10, 14.2L, {outerLeft, outerRight, trapLeft, trapRight, innerLeft, innerRight},
                       goals, setup, problem))
      << problem;
  LocalPieceRunner runner(0, -1);
  const SearchReport report = RunSearch(setup, Settings(SearchMethod::Local, 300), runner, QuietWatch());
  EXPECT_FALSE(report.Start.AllMet);
  ASSERT_TRUE(report.Best.AllMet) << report.Evaluations << " evaluations, " << SearchEndText(report.End) << ": "
                                  << report.Best.Figures[0].Value << ", " << report.Best.Figures[1].Value;
  EXPECT_LE(report.Best.Figures[0].Value, 1.5);
  EXPECT_LE(report.Best.Figures[1].Value, 1.5);
}

TEST(Search, TheTimeLimitEndsTheSearchWithTheBestSoFar) {
  BuildDetunedYagi();
  OptimisationSetup setup;
  std::string problem;
  ASSERT_TRUE(SetupFor(1, 6, 145, {LengthOf(1, 0.9L, 1.15L)}, {Band(144, 146, 5, 1.1L)}, setup, problem))
      << problem;
  LocalPieceRunner runner(0, -1);
  SearchSettings settings = Settings(SearchMethod::Local, 100);
  settings.Seconds = 10;
  SearchWatch watch = QuietWatch();
  double now = 0;
  // The search reads this counter instead of real time, so the result does not depend on how fast
  // nec2c runs. Each reported evaluation moves it on by 3 s.
  watch.Clock = [&] { return now; };
  watch.Evaluated = [&](const SearchReport&, const Evaluation&, const std::vector<long double>&) { now += 3; };
  const SearchReport report = RunSearch(setup, settings, runner, watch);
  EXPECT_EQ(report.End, SearchEnd::TimeLimit);
  // After the fourth evaluation the clock stands at 12 s, past the limit of 10, so no fifth one
  // starts.
  EXPECT_EQ(report.Evaluations, 4);  // at 0, 3, 6 and 9 s
  EXPECT_TRUE(report.BestFound);
}
