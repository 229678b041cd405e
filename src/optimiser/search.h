// The search: NLopt varies the variables within their bounds, each
// evaluation computed through the piece runner, until every goal is met,
// the method converges, a limit is reached or the user stops it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "optimiser/evaluation.h"

enum class SearchEnd { GoalsMet, Converged, EvaluationLimit, TimeLimit, Stopped, Failed };

struct SearchReport {
  int Evaluations = 0;
  std::vector<long double> StartValues, BestValues;
  Evaluation Start, Best;
  bool BestFound = false;  // an evaluation was computed
  SearchEnd End = SearchEnd::Converged;
  double Seconds = 0;
};

struct SearchWatch {
  // Called while decks compute and after each evaluation (it must not
  // wait); false stops the search, the best so far kept.
  std::function<bool()> Poll;
  // Called after each evaluation with the report so far and that evaluation.
  std::function<void(const SearchReport&, const Evaluation&, const std::vector<long double>&)> Evaluated;
  // Seconds since some fixed time.
  std::function<double()> Clock;
  // Called as a step's evaluations go to the runner: one, or a generation's.
  std::function<void(int evaluations)> Computing;
};

// The NLopt algorithm of the local method (and of the global method's
// polish), and the one the global method used before it searched with a
// population of its own (the benchmark compares them).
int LocalAlgorithm();
int EarlierGlobalAlgorithm();

// Evaluates the start, then searches with the method of `settings`: the
// local method from the start; the global one with a population over the
// bounds whose every generation is computed at once, its best then
// polished by the local method. The store holds the start model afterwards.
SearchReport RunSearch(const OptimisationSetup& setup, const SearchSettings& settings, PieceRunner& runner,
                       const SearchWatch& watch);
// The same with an NLopt algorithm of the caller's (the benchmark compares them).
SearchReport RunSearchWith(int algorithm, const OptimisationSetup& setup, const SearchSettings& settings,
                           PieceRunner& runner, const SearchWatch& watch);

std::string SearchEndText(SearchEnd end);
