/*
 * Computes a batch of decks with a limited number of nec2c runs at a time and keeps the outcomes
 * in deck order. Start launches the first deck and fills the free places; after that the pool
 * advances when the caller polls Running, which collects ended runs and starts waiting decks.
 * runs_, done_ and ended_ share the deck index, and next_ divides the decks already tried from
 * those still waiting. Finish moves the outcomes out, so it comes last.
 */
#include "compute/piece_runner.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/processes.h"
#include "platform/temporary_directory.h"

DeckComputation CancelledComputation() {
  DeckComputation cancelled;
  cancelled.Fault = RunFault::Cancelled;
  cancelled.Message = "The computation was cancelled.";
  return cancelled;
}

// A cancelled piece can stand ahead of the one whose failure stopped it, so the first pass skips
// cancellations.
DeckComputation FirstFault(const std::vector<DeckComputation>& outcomes) {
  for (const DeckComputation& o : outcomes)
    if (o.Fault != RunFault::None && o.Fault != RunFault::Cancelled) return o;
  for (const DeckComputation& o : outcomes)
    if (o.Fault == RunFault::Cancelled) return o;
  return {};
}

LocalPieceRunner::LocalPieceRunner(int workers, long long availableBytes)
    : workers_(std::clamp(workers <= 0 ? UsableCores() : workers, 1, MaxLiveDirectories)),
      availableBytes_(availableBytes) {}

bool LocalPieceRunner::Start(const std::vector<std::string>& decks, DeckComputation& failure) {
  failure = {};
  decks_ = decks;
  runs_.clear();
  runs_.resize(decks_.size());
  // Prefilled as cancelled, so a piece that is stopped or not reached needs no further handling.
  done_.assign(decks_.size(), CancelledComputation());
  ended_.assign(decks_.size(), false);
  next_ = 0;
  endedCount_ = 0;
  failed_ = cancelled_ = finished_ = false;
  if (decks_.empty()) return true;
  const DeckSize size = EstimateDeckSize(decks_.front());
  atOnce_ = workers_;
  if (availableBytes_ >= 0 && size.MatrixBytes() > 0) {
    // With 1000 bytes available and 300 per matrix, 3 run at once; the lower bound keeps one place
    // when the quotient is 0. The first deck's size stands for the whole batch.
    atOnce_ = static_cast<int>(std::clamp<long long>(availableBytes_ / size.MatrixBytes(), 1, atOnce_));
  }
  // A first piece that cannot start (no engine, too large) is the run's
  // one fault.
  runs_[0] = std::make_unique<NecRun>();
  if (!runs_[0]->Start(decks_[0], availableBytes_, failure)) {
    runs_.clear();
    decks_.clear();
    return false;
  }
  next_ = 1;
  StartWaiting();
  return true;
}

int LocalPieceRunner::RunningNow() const {
  int running = 0;
  for (size_t i = 0; i < next_; ++i) running += runs_[i] != nullptr;
  return running;
}

void LocalPieceRunner::StartWaiting() {
  int running = RunningNow();
  while (!failed_ && !cancelled_ && next_ < decks_.size() && running < atOnce_) {
    runs_[next_] = std::make_unique<NecRun>();
    // -1 stands for unknown memory, since atOnce_ has already shared it out. A failed start leaves
    // its fault in done_ and counts as ended; failed_ makes the next Running stop the others.
    if (!runs_[next_]->Start(decks_[next_], -1, done_[next_])) {
      failed_ = true;
      runs_[next_].reset();
      ended_[next_] = true;
      ++endedCount_;
    } else {
      ++running;
    }
    ++next_;
  }
}

bool LocalPieceRunner::Running() {
  if (cancelled_) return false;
  for (size_t i = 0; i < next_; ++i) {
    if (!runs_[i] || runs_[i]->Running()) continue;
    done_[i] = runs_[i]->Finish();
    runs_[i].reset();
    ended_[i] = true;
    ++endedCount_;
    if (done_[i].Fault != RunFault::None) failed_ = true;
  }
  if (failed_) {
    EndAll();
    return false;
  }
  StartWaiting();
  return next_ < decks_.size() || RunningNow() > 0;
}

PieceProgress LocalPieceRunner::Progress() {
  // Finish has emptied done_ and runs_, which the loop below would index.
  if (finished_) return last_;
  PieceProgress progress;
  progress.PiecesDone = endedCount_;
  for (size_t i = 0; i < next_; ++i) {
    if (ended_[i]) {
      progress.Computations += static_cast<int>(done_[i].Results.Computations.size());
    } else if (runs_[i]) {
      runs_[i]->ReadAppended(OutputBytesPerLook);
      progress.Computations += runs_[i]->Progress().InputTables();
    }
  }
  return progress;
}

void PieceRunner::WaitForAnEnd(int mostMs) {
  std::this_thread::sleep_for(std::chrono::milliseconds(mostMs));
}

void LocalPieceRunner::WaitForAnEnd(int mostMs) {
  std::vector<int> children;
  for (size_t i = 0; i < next_; ++i)
    if (runs_[i] && runs_[i]->Child() != 0) children.push_back(runs_[i]->Child());
  Processes().WaitForAnEnd(children, mostMs);
}

void LocalPieceRunner::EndAll() {
  for (auto& run : runs_) {
    if (run) run->Cancel();
    run.reset();
  }
}

void LocalPieceRunner::Cancel() {
  EndAll();
  cancelled_ = true;
}

std::vector<DeckComputation> LocalPieceRunner::Finish() {
  EndAll();
  if (cancelled_) done_.assign(decks_.size(), CancelledComputation());
  // Taken before the move, while done_ still holds the results to count.
  last_ = Progress();
  finished_ = true;
  std::vector<DeckComputation> outcomes = std::move(done_);
  done_.clear();
  runs_.clear();
  return outcomes;
}
