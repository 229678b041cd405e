// One evaluation of the search: the model with the variables at their
// values, checked by the modelling rules, its decks computed by a piece
// runner, and the goals' figures and score read from the results.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/store.h"
#include "compute/piece_runner.h"
#include "optimiser/evaluation_decks.h"
#include "optimiser/goals.h"

struct OptimisationSetup {
  DeckParts Deck;  // the deck whose results the goals improve on
  std::vector<Variable> Variables;
  std::vector<Goal> Goals;
  long double ReferenceOhms = 50;
  std::shared_ptr<const ModelStore> Start;  // the model as it was
};

// Takes the model in the store as the start; false, with the reason, when
// the deck, the variables or the goals do not fit it.
bool PrepareSetup(const std::string& deckText, OptimisationSetup& setup, std::string& problem);

struct Evaluation {
  bool Computed = false;
  std::string Failure;  // why not: an element, an error rule, NEC
  std::vector<GoalFigure> Figures;
  double Score = FailedScore;
  bool AllMet = false;
};

// Evaluates the variables at `values`; the store holds that model
// afterwards. `poll` is called every millisecond or so while the decks
// compute; when it returns false the run is cancelled and so is this call
// (false).
bool Evaluate(const OptimisationSetup& setup, const std::vector<long double>& values, PieceRunner& runner,
              const std::function<bool()>& poll, Evaluation& result);

// Several evaluations at once: each candidate's model is applied, checked
// and written in turn, then every deck of every candidate goes to one start
// of the runner, and each candidate is scored from its own decks. A
// candidate that breaks an error rule sends nothing to nec2c; one whose
// deck nec2c fails is scored as failing and the others are computed again
// without it. The store holds the last candidate's model afterwards. False
// when `poll` stopped the run (`results` then holds nothing).
bool EvaluateTogether(const OptimisationSetup& setup, const std::vector<std::vector<long double>>& candidates,
                      PieceRunner& runner, const std::function<bool()>& poll, std::vector<Evaluation>& results);
