/*
 * Runs a search over a box in which each variable is scaled to 0..1. BeginSearch computes the
 * start, NLopt or the population then proposes points, and FinishSearch settles the end and
 * restores the model. All of them share one SearchState, whose Ended flag halts the phases and
 * whose report gathers counts, best and reason. The watch's Poll must be set, as it is called
 * unchecked; its other callbacks may be empty.
 */
#include "optimiser/search.h"

#include <nlopt.h>

#include <algorithm>
#include <chrono>

#include "optimiser/search_steps.h"
#include "optimiser/variables.h"

namespace {

constexpr double InitialStep = 0.1;     // of each variable's range
constexpr double SmallestStep = 1e-5;   // of each variable's range
constexpr double SmallestChange = 1e-9;  // of the score

// Handed to NLopt as the callback's data; the handle is there so that Objective can stop the very
// run that calls it.
struct NloptRun {
  SearchState* State = nullptr;
  nlopt_opt Optimiser = nullptr;
};

double Objective(unsigned n, const double* x, double* gradient, void* data) {
  (void)n;
  (void)gradient;
  NloptRun& run = *static_cast<NloptRun*>(data);
  SearchState& state = *run.State;
  SearchReport& report = state.Report;
  // NLopt needs a number even when nothing was computed, so a call that ends the search returns
  // the best score so far.
  const double fallback = report.BestFound ? report.Best.Score : FailedScore;
  if (TimeIsUp(state) || EvaluationsLeft(state) <= 0) {
    // TimeIsUp has already named its own end, which the evaluation limit must not overwrite.
    if (!state.Ended) EndSearch(state, SearchEnd::EvaluationLimit);
    nlopt_force_stop(run.Optimiser);
    return fallback;
  }
  const std::vector<long double> values = ValuesAt(*state.Setup, x);
  Evaluation evaluation;
  // Methods that begin by evaluating the start (or a polish the best) again
  // get its figures.
  if (values == report.StartValues) {
    evaluation = report.Start;
  } else if (report.BestFound && values == report.BestValues) {
    evaluation = report.Best;
  } else {
    TellComputing(state, 1);
    if (!Evaluate(*state.Setup, values, *state.Runner, state.Watch->Poll, evaluation)) {
      EndSearch(state, SearchEnd::Stopped);
      nlopt_force_stop(run.Optimiser);
      return fallback;
    }
  }
  // Reused figures are recorded as well, so they count against the limit just as they do in
  // NLopt's own maxeval.
  Record(state, evaluation, values, true);
  if (state.Ended) nlopt_force_stop(run.Optimiser);
  return evaluation.Score;
}

}  // namespace

// Linear in each variable: with bounds 2 and 6, x = 0.25 gives 3, and x = 1.2 is clamped to give
// 6.
std::vector<long double> ValuesAt(const OptimisationSetup& setup, const double* x) {
  std::vector<long double> values;
  for (size_t k = 0; k < setup.Variables.size(); ++k) {
    const Variable& v = setup.Variables[k];
    values.push_back(v.Min + (v.Max - v.Min) * std::clamp(x[k], 0.0, 1.0));
  }
  return values;
}

// Only differences between two readings are used, so the clock's zero does not matter.
double Now(const SearchWatch& watch) {
  if (watch.Clock) return watch.Clock();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The last call wins, so a caller that must keep an earlier reason tests Ended first.
void EndSearch(SearchState& state, SearchEnd end) {
  state.Report.End = end;
  state.Ended = true;
}

// A limit of zero or less means none. The test comes before new work, so an evaluation under way
// may run past the limit.
bool TimeIsUp(SearchState& state) {
  const long double limit = state.Settings->Seconds;
  if (limit <= 0 || Now(*state.Watch) - state.Started < static_cast<double>(limit)) return false;
  EndSearch(state, SearchEnd::TimeLimit);
  return true;
}

void TellComputing(const SearchState& state, int evaluations) {
  if (state.Watch->Computing) state.Watch->Computing(evaluations);
}

// Can be negative: a limit of 0 leaves -1 after the start, which is always counted. Callers
// therefore test for <= 0.
int EvaluationsLeft(const SearchState& state) { return state.Settings->Evaluations - state.Report.Evaluations; }

void Record(SearchState& state, const Evaluation& evaluation, const std::vector<long double>& values, bool poll) {
  SearchReport& report = state.Report;
  ++report.Evaluations;
  // A tie keeps the earlier best, and a failed evaluation never becomes the best.
  if (evaluation.Computed && (!report.BestFound || evaluation.Score < report.Best.Score)) {
    report.Best = evaluation;
    report.BestValues = values;
    report.BestFound = true;
  }
  report.Seconds = Now(*state.Watch) - state.Started;
  if (state.Watch->Evaluated) state.Watch->Evaluated(report, evaluation, values);
  // A generation records all its results even after one has ended the search; the later ones still
  // count and may improve the best, but the reason stays.
  if (state.Ended) return;
  if (report.BestFound && report.Best.AllMet && !state.AimsHigher) {
    EndSearch(state, SearchEnd::GoalsMet);
  } else if (poll && !state.Watch->Poll()) {
    EndSearch(state, SearchEnd::Stopped);
  }
}

bool BeginSearch(SearchState& state) {
  const OptimisationSetup& setup = *state.Setup;
  SearchReport& report = state.Report;
  state.Started = Now(*state.Watch);
  for (const Goal& goal : setup.Goals) state.AimsHigher = state.AimsHigher || GoalHasNoThreshold(goal);
  for (size_t k = 0; k < setup.Variables.size(); ++k) {
    const Variable& v = setup.Variables[k];
    report.StartValues.push_back(StartValue(v, *setup.Start));
    // The inverse of ValuesAt: a start of 3 between 2 and 6 becomes 0.25. Max must differ from
    // Min, or this divides by zero.
    state.StartPoint.push_back(static_cast<double>((report.StartValues[k] - v.Min) / (v.Max - v.Min)));
  }
  // Stands unless a later EndSearch names another reason.
  report.End = SearchEnd::Converged;
  // The start is the first evaluation: its figures are the "before".
  TellComputing(state, 1);
  if (!Evaluate(setup, report.StartValues, *state.Runner, state.Watch->Poll, report.Start)) {
    EndSearch(state, SearchEnd::Stopped);
    return false;
  }
  // Copied even when the start failed; BestFound then stays false, so the first computed
  // evaluation replaces it whatever its score.
  report.Best = report.Start;
  report.BestValues = report.StartValues;
  report.BestFound = report.Start.Computed;
  report.Evaluations = 1;
  report.Seconds = Now(*state.Watch) - state.Started;
  if (state.Watch->Evaluated) state.Watch->Evaluated(report, report.Start, report.StartValues);
  if (report.Start.AllMet && !state.AimsHigher) {
    EndSearch(state, SearchEnd::GoalsMet);
  } else if (!state.Watch->Poll()) {
    EndSearch(state, SearchEnd::Stopped);
  } else if (EvaluationsLeft(state) <= 0) {
    EndSearch(state, SearchEnd::EvaluationLimit);
  }
  return !state.Ended;
}

double NloptPhase(SearchState& state, int algorithm, std::vector<double>& x, int evaluations) {
  const unsigned n = static_cast<unsigned>(x.size());
  NloptRun run;
  run.State = &state;
  run.Optimiser = nlopt_create(static_cast<nlopt_algorithm>(algorithm), n);
  nlopt_set_lower_bounds1(run.Optimiser, 0.0);
  nlopt_set_upper_bounds1(run.Optimiser, 1.0);
  nlopt_set_min_objective(run.Optimiser, Objective, &run);
  // NLopt takes a maxeval of zero or less as no limit, hence at least 1.
  nlopt_set_maxeval(run.Optimiser, std::max(1, evaluations));
  nlopt_set_xtol_abs1(run.Optimiser, SmallestStep);
  nlopt_set_ftol_abs(run.Optimiser, SmallestChange);
  std::vector<double> steps(n);
  // The room for a step is the larger distance to a bound: x = 0.95 has 0.95 below it, so its step
  // is 0.1.
  for (unsigned k = 0; k < n; ++k) steps[k] = std::min(InitialStep, std::max(x[k], 1.0 - x[k]));
  nlopt_set_initial_step(run.Optimiser, steps.data());
  double score = 0;
  const nlopt_result result = nlopt_optimize(run.Optimiser, x.data(), &score);
  nlopt_destroy(run.Optimiser);
  // Must come before the result is read: a forced stop is a negative result too, and would turn a
  // met goal or a time limit into Failed.
  if (state.Ended) return score;
  if (result == NLOPT_MAXEVAL_REACHED) EndSearch(state, SearchEnd::EvaluationLimit);
  if (result < 0) EndSearch(state, SearchEnd::Failed);
  return score;
}

SearchReport FinishSearch(SearchState& state) {
  SearchReport& report = state.Report;
  // A stop by the user or a failure keeps its name even when the best meets every goal.
  if (report.End != SearchEnd::Stopped && report.End != SearchEnd::Failed && report.BestFound &&
      report.Best.AllMet && !state.AimsHigher) {
    report.End = SearchEnd::GoalsMet;
  }
  // Both run functions return through here, even when the start ended the search, so the model is
  // put back each time.
  Model = *state.Setup->Start;
  return report;
}

// Neither algorithm uses derivatives. Objective leaves the gradient unfilled, so one passed to
// RunSearchWith must not need them either.
int LocalAlgorithm() { return NLOPT_LN_BOBYQA; }
int EarlierGlobalAlgorithm() { return NLOPT_GN_CRS2_LM; }

SearchReport RunSearch(const OptimisationSetup& setup, const SearchSettings& settings, PieceRunner& runner,
                       const SearchWatch& watch) {
  if (settings.Method == SearchMethod::Local) return RunSearchWith(LocalAlgorithm(), setup, settings, runner, watch);
  SearchState state{&setup, &settings, &runner, &watch};
  if (BeginSearch(state)) GlobalSearch(state);
  return FinishSearch(state);
}

SearchReport RunSearchWith(int algorithm, const OptimisationSetup& setup, const SearchSettings& settings,
                           PieceRunner& runner, const SearchWatch& watch) {
  SearchState state{&setup, &settings, &runner, &watch};
  if (!BeginSearch(state)) return FinishSearch(state);
  // Seeds NLopt's own generator, so that a stochastic algorithm repeats its run for the same seed.
  nlopt_srand(settings.Seed);
  std::vector<double> x = state.StartPoint;
  NloptPhase(state, algorithm, x, EvaluationsLeft(state));
  return FinishSearch(state);
}

// The empty text is reached only by a value outside the enumeration.
std::string SearchEndText(SearchEnd end) {
  switch (end) {
    case SearchEnd::GoalsMet: return "every goal met";
    case SearchEnd::Converged: return "the search converged";
    case SearchEnd::EvaluationLimit: return "the evaluation limit reached";
    case SearchEnd::TimeLimit: return "the time limit reached";
    case SearchEnd::Stopped: return "stopped by the user";
    case SearchEnd::Failed: return "the method failed";
  }
  return "";
}
