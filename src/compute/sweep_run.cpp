/*
 * Splits one sweep into piece decks, hands them to a runner and joins their outcomes into a single
 * result. Start must come first, since it makes the runner when none was given; the callers of the
 * runner check started_ before touching it. A caller then polls Running and WaitForAnEnd until the
 * pieces end, and Finish collects and merges. ComputeSweep walks that whole path in one blocking
 * call.
 */
#include "compute/sweep_run.h"

#include <algorithm>
#include <chrono>
#include <thread>

bool SweepRun::Start(const std::string& deckText, const SweepRequest& request, int workers,
                     long long availableBytes, DeckComputation& failure) {
  failure = {};
  request_ = request;
  std::string problem = SweepRequestProblem(request);
  if (!problem.empty()) {
    failure.Fault = RunFault::CannotStart;
    failure.Message = problem;
    return false;
  }
  // The runner has to exist before the planning, because the plan depends on its Workers().
  // `workers` and `availableBytes` count only when no runner was given.
  if (!runner_) runner_ = std::make_unique<LocalPieceRunner>(workers, availableBytes);
  pieces_ = PlanSweep(deckText, request, runner_->Workers());
  size_ = EstimateDeckSize(pieces_.front().Deck);
  std::vector<std::string> decks;
  for (const SweepPiece& piece : pieces_) decks.push_back(piece.Deck);
  started_ = runner_->Start(decks, failure);
  return started_;
}

bool SweepRun::Running() { return started_ && !cancelled_ && runner_->Running(); }

void SweepRun::WaitForAnEnd(int mostMs) {
  if (started_) runner_->WaitForAnEnd(mostMs);
}

int SweepRun::StepsDone() {
  if (!started_) return 0;
  // Capped at the requested steps: with 21 steps and 24 computations counted, it returns 21.
  return std::min(request_.Steps, runner_->Progress().Computations);
}

PieceProgress SweepRun::Progress() { return started_ ? runner_->Progress() : PieceProgress{}; }

void SweepRun::Cancel() {
  if (started_) runner_->Cancel();
  cancelled_ = true;
}

DeckComputation SweepRun::Finish() {
  std::vector<DeckComputation> outcomes;
  if (started_) outcomes = runner_->Finish();
  started_ = false;
  if (cancelled_ || outcomes.size() != pieces_.size()) {
    return CancelledComputation();
  }
  DeckComputation fault = FirstFault(outcomes);
  // A fault in one piece discards the results of the others; nothing is merged.
  if (fault.Fault != RunFault::None) return fault;
  DeckComputation merged;
  merged.Size = size_;
  std::vector<NecResults> pieces;
  for (DeckComputation& piece : outcomes) pieces.push_back(std::move(piece.Results));
  merged.Results = MergeSweepResults(pieces);
  TakeRequestedFrequencies(merged.Results, request_);
  // Unlike a piece's fault, an incomplete merge still returns its results and size along with the
  // error.
  if (!merged.Results.Complete) {
    merged.Fault = RunFault::NecError;
    merged.Message = merged.Results.Error;
  }
  return merged;
}

DeckComputation ComputeSweep(const std::string& deckText, const SweepRequest& request, int workers,
                             std::unique_ptr<PieceRunner> runner) {
  SweepRun run(std::move(runner));
  DeckComputation outcome;
  if (!run.Start(deckText, request, workers, AvailableMemoryBytes(), outcome)) return outcome;
  while (run.Running()) run.WaitForAnEnd(2);
  return run.Finish();
}
