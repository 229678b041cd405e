// --optimize=MODEL --output=MODEL2 with the deck's answers (--frequency,
// --source, --ground, ...) and --vary, --goal, --method, --evaluations,
// --seed: the model optimised without any screen.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "nec/pattern_deck.h"
#include "optimiser/optimisation.h"

struct OptimiseOptions {
  std::vector<Variable> Variables;
  std::vector<Goal> Goals;
  SearchSettings Settings;
};

// Writes the deck the answers give for the model in the store (named
// `model` in messages), optimises it and
// writes the best model as `output` (progress lines on `err`, the before
// and after table on `out`). The exit status: 0 every goal met, 1 not (the
// best model still written), 2 when the model, the deck, the variables or the goals
// are refused (also when the best model cannot be written: 1).
int RunOptimiseCommand(const std::string& model, const std::string& output, const PatternDeckAnswers& answers,
                       const OptimiseOptions& options, std::ostream& out, std::ostream& err);
