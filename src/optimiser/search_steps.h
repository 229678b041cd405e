// The steps the searches share: the state of one run, the values of a point
// of the normalised box, the bookkeeping after each evaluation, and the
// NLopt phase that a local search is and a population search ends with.
#pragma once

#include <vector>

#include "optimiser/search.h"

struct SearchState {
  const OptimisationSetup* Setup = nullptr;
  const SearchSettings* Settings = nullptr;
  PieceRunner* Runner = nullptr;
  const SearchWatch* Watch = nullptr;
  SearchReport Report;
  double Started = 0;
  bool AimsHigher = false;  // a goal has no threshold: met goals do not end the search
  bool Ended = false;       // Report.End says why
  std::vector<double> StartPoint;  // the start in the normalised box
};

// The variables' values at a point of the box [0, 1]^n.
std::vector<long double> ValuesAt(const OptimisationSetup& setup, const double* x);
double Now(const SearchWatch& watch);
void EndSearch(SearchState& state, SearchEnd end);
// True (and the search ended) when the time limit has passed.
bool TimeIsUp(SearchState& state);
// The evaluations still allowed.
int EvaluationsLeft(const SearchState& state);
// Tells the watch that `evaluations` go to the runner now.
void TellComputing(const SearchState& state, int evaluations);
// Counts the evaluation, keeps it when it is the best, tells the watch;
// ends the search when every goal is met. `poll`: asks the watch whether
// to go on as well.
void Record(SearchState& state, const Evaluation& evaluation, const std::vector<long double>& values, bool poll);
// Evaluates the start; false when the search ends with it.
bool BeginSearch(SearchState& state);
// NLopt's `algorithm` from `x`, at most `evaluations` evaluations; leaves
// the best point it found in `x` and returns its score.
double NloptPhase(SearchState& state, int algorithm, std::vector<double>& x, int evaluations);
// The end named once the phases are over; the store holds the start again.
SearchReport FinishSearch(SearchState& state);

// The global method after the start (population_search.cpp): rounds of a
// population over the box, each generation computed at once, its best
// polished by the local method, until the search ends.
void GlobalSearch(SearchState& state);
