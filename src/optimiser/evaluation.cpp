#include "optimiser/evaluation.h"

#include <chrono>
#include <thread>

#include "checks/checks.h"
#include "compute/sweep.h"
#include "optimiser/variables.h"

namespace {

// The shortfall of a goal whose figure the results do not hold.
constexpr double MissingFigureShortfall = 10;
// Between looks at the running decks: nec2c runs of small decks end within
// milliseconds.
constexpr int PauseMicroseconds = 500;

bool ModelBreaksErrorRule(const OptimisationSetup& setup, const GeometryPlan& plan, std::string& reason) {
  CheckRequest request;
  request.Ground = setup.Deck.Ground;
  request.RealGround = setup.Deck.RealGround;
  for (const Goal& goal : setup.Goals) {
    request.Frequencies.push_back(goal.F1);
    if (goal.Kind == GoalKind::Vswr) request.Frequencies.push_back(goal.F2);
  }
  const Findings findings = CheckModel(plan, request);
  for (const Finding& finding : findings.List) {
    if (finding.Level != Severity::Error) continue;
    reason = FindingText(finding);
    return true;
  }
  return false;
}

}  // namespace

bool PrepareSetup(const std::string& deckText, OptimisationSetup& setup, std::string& problem) {
  if (!SplitDeck(deckText, setup.Deck, problem)) return false;
  if (!DeckIsOfModel(setup.Deck)) {
    problem = "the deck's geometry is not that of the model";
    return false;
  }
  if (setup.Variables.empty()) {
    problem = "nothing to vary";
    return false;
  }
  if (setup.Goals.empty()) {
    problem = "no goal";
    return false;
  }
  for (size_t k = 0; k < setup.Variables.size(); ++k) {
    problem = VariableProblem(setup.Variables[k], Model);
    if (!problem.empty()) {
      problem = "variable " + std::to_string(k + 1) + ": " + problem;
      return false;
    }
  }
  for (size_t k = 0; k < setup.Goals.size(); ++k) {
    problem = GoalProblem(setup.Goals[k]);
    if (problem.empty() && setup.Goals[k].Kind == GoalKind::FrontToBack && !setup.Deck.HasCuts) {
      problem = "the deck computes no pattern cut to read F/B from";
    }
    if (!problem.empty()) {
      problem = "goal " + std::to_string(k + 1) + ": " + problem;
      return false;
    }
  }
  setup.Start = std::make_shared<const ModelStore>(Model);
  return true;
}

bool Evaluate(const OptimisationSetup& setup, const std::vector<long double>& values, PieceRunner& runner,
              const std::function<bool()>& poll, Evaluation& result) {
  result = {};
  if (!ApplyVariables(*setup.Start, setup.Variables, values, result.Failure)) return true;
  const GeometryPlan plan = PlanGeometry(Model);
  if (ModelBreaksErrorRule(setup, plan, result.Failure)) return true;
  const EvaluationDecks decks = WriteEvaluationDecks(setup.Deck, plan, setup.Goals, runner.Workers());
  DeckComputation failure;
  if (!runner.Start(decks.Decks, failure)) {
    result.Failure = failure.Message;
    return true;
  }
  while (runner.Running()) {
    if (!poll()) {
      runner.Cancel();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(PauseMicroseconds));
  }
  std::vector<DeckComputation> done = runner.Finish();
  for (const DeckComputation& deck : done) {
    if (deck.Fault == RunFault::None) continue;
    result.Failure = deck.Message.empty() ? "NEC could not compute the deck" : deck.Message;
    return true;
  }
  result.Computed = true;
  result.AllMet = true;
  result.Score = 0;
  for (size_t g = 0; g < setup.Goals.size(); ++g) {
    const Goal& goal = setup.Goals[g];
    GoalFigure figure;
    if (goal.Kind == GoalKind::Vswr && goal.Points > 1) {
      std::vector<NecResults> pieces;
      for (int k = 0; k < decks.DeckCount[g]; ++k) pieces.push_back(done[decks.FirstDeck[g] + k].Results);
      figure = FigureVswr(goal, MergeSweepResults(pieces), setup.ReferenceOhms);
    } else {
      const NecResults& point = done[decks.FirstDeck[g]].Results;
      if (!point.Computations.empty()) figure = FigurePoint(goal, point.Computations[0], setup.ReferenceOhms);
    }
    if (!figure.Given) figure.Shortfall = MissingFigureShortfall;
    result.AllMet = result.AllMet && figure.Given && figure.Met;
    result.Score += static_cast<double>(goal.Weight) * figure.Shortfall;
    result.Figures.push_back(figure);
  }
  return true;
}
