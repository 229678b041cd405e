#include "optimiser/evaluation.h"

#include <algorithm>

#include "checks/checks.h"
#include "compute/sweep.h"
#include "optimiser/variables.h"

namespace {

// The shortfall of a goal whose figure the results do not hold.
constexpr double MissingFigureShortfall = 10;
// The longest pause between looks at the running decks (and calls of the
// poll); the runner wakes as soon as a deck ends.
constexpr int LongestPauseMs = 1;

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
    if (problem.empty() && !setup.Deck.HasCuts) problem = GoalNeedsDeckCuts(setup.Goals[k]);
    if (!problem.empty()) {
      problem = "goal " + std::to_string(k + 1) + ": " + problem;
      return false;
    }
  }
  setup.Start = std::make_shared<const ModelStore>(Model);
  return true;
}

namespace {

// One candidate's decks, or why it has none.
struct Written {
  bool Ready = false;
  EvaluationDecks Decks;
};

// Applies the values, checks the model and writes its decks, `workers`
// pieces to a band at most.
Written WriteCandidate(const OptimisationSetup& setup, const std::vector<long double>& values, int workers,
                       Evaluation& result) {
  result = {};
  Written written;
  if (!ApplyVariables(*setup.Start, setup.Variables, values, result.Failure)) return written;
  const GeometryPlan plan = PlanGeometry(Model);
  if (ModelBreaksErrorRule(setup, plan, result.Failure)) return written;
  written.Decks = WriteEvaluationDecks(setup.Deck, plan, setup.Goals, workers);
  written.Ready = true;
  return written;
}

// Runs the decks on the runner until they end; false when `poll` stopped
// them. A start that fails gives every deck its failure.
bool RunDecks(const std::vector<std::string>& decks, PieceRunner& runner, const std::function<bool()>& poll,
              std::vector<DeckComputation>& done) {
  DeckComputation failure;
  if (!runner.Start(decks, failure)) {
    if (failure.Fault == RunFault::None) failure.Fault = RunFault::CannotStart;
    done.assign(decks.size(), failure);
    return true;
  }
  while (runner.Running()) {
    if (!poll()) {
      runner.Cancel();
      return false;
    }
    runner.WaitForAnEnd(LongestPauseMs);
  }
  done = runner.Finish();
  return true;
}

// The fault of a candidate's own decks: its first failure other than a
// cancellation, else a cancellation (caused by another deck), else none.
const DeckComputation* OwnFault(const std::vector<DeckComputation>& done, size_t first, size_t count,
                                bool& cancelled) {
  cancelled = false;
  for (size_t k = first; k < first + count; ++k) {
    if (done[k].Fault == RunFault::Cancelled) cancelled = true;
    if (done[k].Fault != RunFault::None && done[k].Fault != RunFault::Cancelled) return &done[k];
  }
  return nullptr;
}

void Score(const OptimisationSetup& setup, const EvaluationDecks& decks, const std::vector<DeckComputation>& done,
           size_t first, Evaluation& result) {
  result.Computed = true;
  result.AllMet = true;
  result.Score = 0;
  for (size_t g = 0; g < setup.Goals.size(); ++g) {
    const Goal& goal = setup.Goals[g];
    GoalFigure figure;
    if (goal.Kind == GoalKind::Vswr && goal.Points > 1) {
      std::vector<NecResults> pieces;
      for (int k = 0; k < decks.DeckCount[g]; ++k) pieces.push_back(done[first + decks.FirstDeck[g] + k].Results);
      figure = FigureVswr(goal, MergeSweepResults(pieces), setup.ReferenceOhms);
    } else {
      const NecResults& point = done[first + decks.FirstDeck[g]].Results;
      if (!point.Computations.empty()) {
        figure = FigurePoint(goal, point.Computations[0], setup.ReferenceOhms, setup.Deck.CutCount);
      }
    }
    if (!figure.Given) figure.Shortfall = MissingFigureShortfall;
    result.AllMet = result.AllMet && figure.Given && figure.Met;
    result.Score += static_cast<double>(goal.Weight) * figure.Shortfall;
    result.Figures.push_back(figure);
  }
}

}  // namespace

bool Evaluate(const OptimisationSetup& setup, const std::vector<long double>& values, PieceRunner& runner,
              const std::function<bool()>& poll, Evaluation& result) {
  std::vector<Evaluation> results;
  if (!EvaluateTogether(setup, {values}, runner, poll, results)) return false;
  result = results[0];
  return true;
}

bool EvaluateTogether(const OptimisationSetup& setup, const std::vector<std::vector<long double>>& candidates,
                      PieceRunner& runner, const std::function<bool()>& poll, std::vector<Evaluation>& results) {
  results.assign(candidates.size(), Evaluation{});
  // With several candidates the cores are shared among them: a band is cut
  // into fewer pieces.
  const int n = static_cast<int>(std::max<size_t>(1, candidates.size()));
  const int workers = std::max(1, (runner.Workers() + n - 1) / n);
  std::vector<Written> written;
  std::vector<size_t> waiting;
  for (size_t c = 0; c < candidates.size(); ++c) {
    written.push_back(WriteCandidate(setup, candidates[c], workers, results[c]));
    if (written.back().Ready) waiting.push_back(c);
  }
  while (!waiting.empty()) {
    std::vector<std::string> decks;
    std::vector<size_t> firsts;
    for (size_t c : waiting) {
      firsts.push_back(decks.size());
      decks.insert(decks.end(), written[c].Decks.Decks.begin(), written[c].Decks.Decks.end());
    }
    std::vector<DeckComputation> done;
    if (!RunDecks(decks, runner, poll, done)) {
      results.clear();
      return false;
    }
    std::vector<size_t> again;
    bool someFailed = false;
    for (size_t w = 0; w < waiting.size(); ++w) {
      const size_t c = waiting[w];
      bool cancelled = false;
      const DeckComputation* fault = OwnFault(done, firsts[w], written[c].Decks.Decks.size(), cancelled);
      if (fault) {
        results[c].Failure = fault->Message.empty() ? "NEC could not compute the deck" : fault->Message;
        someFailed = true;
      } else if (cancelled) {
        again.push_back(c);
      } else {
        Score(setup, written[c].Decks, done, firsts[w], results[c]);
      }
    }
    // Decks cancelled with no failure to blame were not stopped by a
    // neighbour: they count as failed rather than run again for ever.
    if (!someFailed) {
      for (size_t c : again) results[c].Failure = CancelledComputation().Message;
      again.clear();
    }
    waiting = again;
  }
  return true;
}
