#include "optimiser/search.h"

#include <nlopt.h>

#include <algorithm>
#include <chrono>

#include "optimiser/variables.h"

namespace {

constexpr double InitialStep = 0.1;     // of each variable's range
constexpr double SmallestStep = 1e-5;   // of each variable's range
constexpr double SmallestChange = 1e-9;  // of the score

struct SearchState {
  const OptimisationSetup* Setup = nullptr;
  const SearchSettings* Settings = nullptr;
  PieceRunner* Runner = nullptr;
  const SearchWatch* Watch = nullptr;
  nlopt_opt Optimiser = nullptr;
  SearchReport Report;
  double Started = 0;
  bool AimsHigher = false;  // a goal has no threshold: met goals do not end the search
};

std::vector<long double> Values(const OptimisationSetup& setup, const double* x) {
  std::vector<long double> values;
  for (size_t k = 0; k < setup.Variables.size(); ++k) {
    const Variable& v = setup.Variables[k];
    values.push_back(v.Min + (v.Max - v.Min) * std::clamp(x[k], 0.0, 1.0));
  }
  return values;
}

double Now(const SearchWatch& watch) {
  if (watch.Clock) return watch.Clock();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Stop(SearchState& state, SearchEnd end) {
  state.Report.End = end;
  nlopt_force_stop(state.Optimiser);
}

double Objective(unsigned n, const double* x, double* gradient, void* data) {
  (void)n;
  (void)gradient;
  SearchState& state = *static_cast<SearchState*>(data);
  SearchReport& report = state.Report;
  const SearchSettings& settings = *state.Settings;
  if (settings.Seconds > 0 && Now(*state.Watch) - state.Started >= static_cast<double>(settings.Seconds)) {
    Stop(state, SearchEnd::TimeLimit);
    return report.BestFound ? report.Best.Score : FailedScore;
  }
  const std::vector<long double> values = Values(*state.Setup, x);
  Evaluation evaluation;
  // Methods that begin by evaluating the start again get its figures.
  if (values == report.StartValues) {
    evaluation = report.Start;
  } else if (!Evaluate(*state.Setup, values, *state.Runner, state.Watch->Poll, evaluation)) {
    Stop(state, SearchEnd::Stopped);
    return report.BestFound ? report.Best.Score : FailedScore;
  }
  ++report.Evaluations;
  if (evaluation.Computed && (!report.BestFound || evaluation.Score < report.Best.Score)) {
    report.Best = evaluation;
    report.BestValues = values;
    report.BestFound = true;
  }
  report.Seconds = Now(*state.Watch) - state.Started;
  if (state.Watch->Evaluated) state.Watch->Evaluated(report, evaluation, values);
  if (report.BestFound && report.Best.AllMet && !state.AimsHigher) {
    Stop(state, SearchEnd::GoalsMet);
  } else if (!state.Watch->Poll()) {
    Stop(state, SearchEnd::Stopped);
  }
  return evaluation.Score;
}

}  // namespace

int LocalAlgorithm() { return NLOPT_LN_BOBYQA; }
int GlobalAlgorithm() { return NLOPT_GN_CRS2_LM; }

SearchReport RunSearch(const OptimisationSetup& setup, const SearchSettings& settings, PieceRunner& runner,
                       const SearchWatch& watch) {
  return RunSearchWith(settings.Method == SearchMethod::Global ? GlobalAlgorithm() : LocalAlgorithm(), setup,
                       settings, runner, watch);
}

SearchReport RunSearchWith(int algorithm, const OptimisationSetup& setup, const SearchSettings& settings,
                           PieceRunner& runner, const SearchWatch& watch) {
  SearchState state;
  state.Setup = &setup;
  state.Settings = &settings;
  state.Runner = &runner;
  state.Watch = &watch;
  state.Started = Now(watch);
  for (const Goal& goal : setup.Goals) state.AimsHigher = state.AimsHigher || GoalHasNoThreshold(goal);
  SearchReport& report = state.Report;
  const unsigned n = static_cast<unsigned>(setup.Variables.size());
  std::vector<double> x(n);
  for (unsigned k = 0; k < n; ++k) {
    const Variable& v = setup.Variables[k];
    report.StartValues.push_back(StartValue(v, *setup.Start));
    x[k] = static_cast<double>((report.StartValues[k] - v.Min) / (v.Max - v.Min));
  }
  // The start is the first evaluation: its figures are the "before".
  if (!Evaluate(setup, report.StartValues, runner, watch.Poll, report.Start)) {
    report.End = SearchEnd::Stopped;
    Model = *setup.Start;
    return report;
  }
  report.Evaluations = 1;
  report.Best = report.Start;
  report.BestValues = report.StartValues;
  report.BestFound = report.Start.Computed;
  report.Seconds = Now(watch) - state.Started;
  if (watch.Evaluated) watch.Evaluated(report, report.Start, report.StartValues);
  if ((report.Start.AllMet && !state.AimsHigher) || !watch.Poll()) {
    report.End = report.Start.AllMet && !state.AimsHigher ? SearchEnd::GoalsMet : SearchEnd::Stopped;
    Model = *setup.Start;
    return report;
  }
  nlopt_srand(settings.Seed);
  state.Optimiser = nlopt_create(static_cast<nlopt_algorithm>(algorithm), n);
  nlopt_set_lower_bounds1(state.Optimiser, 0.0);
  nlopt_set_upper_bounds1(state.Optimiser, 1.0);
  nlopt_set_min_objective(state.Optimiser, Objective, &state);
  nlopt_set_maxeval(state.Optimiser, std::max(1, settings.Evaluations - 1));
  nlopt_set_xtol_abs1(state.Optimiser, SmallestStep);
  nlopt_set_ftol_abs(state.Optimiser, SmallestChange);
  std::vector<double> steps(n);
  for (unsigned k = 0; k < n; ++k) steps[k] = std::min(InitialStep, std::max(x[k], 1.0 - x[k]));
  nlopt_set_initial_step(state.Optimiser, steps.data());
  report.End = SearchEnd::Converged;
  double score = 0;
  const nlopt_result result = settings.Evaluations > 1 ? nlopt_optimize(state.Optimiser, x.data(), &score)
                                                       : NLOPT_MAXEVAL_REACHED;
  nlopt_destroy(state.Optimiser);
  if (result == NLOPT_MAXEVAL_REACHED) report.End = SearchEnd::EvaluationLimit;
  if (result < 0 && result != NLOPT_FORCED_STOP) report.End = SearchEnd::Failed;
  if (report.End != SearchEnd::Stopped && report.End != SearchEnd::Failed && report.BestFound &&
      report.Best.AllMet && !state.AimsHigher) {
    report.End = SearchEnd::GoalsMet;
  }
  Model = *setup.Start;
  return report;
}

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
