#include "compute/sweep_run.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/temporary_directory.h"

int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  return std::max(1u, std::thread::hardware_concurrency());
}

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
  if (workers <= 0) workers = UsableCores();
  // Every piece's directory must stay removable by a signal that ends us.
  workers = std::min(workers, MaxLiveDirectories);
  pieces_ = SplitSweep(deckText, request, workers);
  size_ = EstimateDeckSize(pieces_.front().Deck);
  atOnce_ = static_cast<int>(pieces_.size());
  if (availableBytes >= 0 && size_.MatrixBytes() > 0) {
    long long fit = availableBytes / size_.MatrixBytes();
    atOnce_ = static_cast<int>(std::clamp<long long>(fit, 1, atOnce_));
  }
  runs_.resize(pieces_.size());
  done_.resize(pieces_.size());
  finished_.assign(pieces_.size(), false);
  // A first piece that cannot start (no engine, too large) is the sweep's
  // one fault.
  runs_[0] = std::make_unique<NecRun>();
  if (!runs_[0]->Start(pieces_[0].Deck, availableBytes, failure)) {
    runs_.clear();
    return false;
  }
  next_ = 1;
  StartWaiting();
  return true;
}

void SweepRun::StartWaiting() {
  int running = 0;
  for (size_t i = 0; i < next_; ++i) running += runs_[i] && !finished_[i];
  while (!failed_ && next_ < pieces_.size() && running < atOnce_) {
    runs_[next_] = std::make_unique<NecRun>();
    DeckComputation refused;
    if (!runs_[next_]->Start(pieces_[next_].Deck, -1, refused)) {
      failed_ = true;
      failure_ = refused;
      finished_[next_] = true;
    }
    ++next_;
    ++running;
  }
}

bool SweepRun::Running() {
  if (cancelled_) return false;
  bool any = false;
  for (size_t i = 0; i < next_; ++i) {
    if (finished_[i] || !runs_[i]) continue;
    if (runs_[i]->Running()) {
      any = true;
      continue;
    }
    finished_[i] = true;
    done_[i] = runs_[i]->Finish();
    runs_[i].reset();
    if (done_[i].Fault != RunFault::None && !failed_) {
      failed_ = true;
      failure_ = done_[i];
    }
  }
  if (failed_) {
    for (auto& run : runs_)
      if (run) run->Cancel();
    return false;
  }
  StartWaiting();
  if (next_ < pieces_.size()) return true;
  for (size_t i = 0; i < next_; ++i)
    if (!finished_[i]) return true;
  return any;
}

int SweepRun::StepsDone() {
  int steps = 0;
  for (size_t i = 0; i < next_; ++i) {
    if (finished_[i]) {
      steps += pieces_[i].Count;
    } else if (runs_[i]) {
      runs_[i]->ReadAppended(OutputBytesPerLook);
      steps += std::min(pieces_[i].Count, runs_[i]->Progress().InputTables());
    }
  }
  return steps;
}

void SweepRun::Cancel() {
  for (auto& run : runs_)
    if (run) run->Cancel();
  runs_.clear();
  cancelled_ = true;
}

DeckComputation SweepRun::Finish() {
  if (cancelled_) {
    DeckComputation cancelled;
    cancelled.Fault = RunFault::Cancelled;
    cancelled.Message = "The computation was cancelled.";
    return cancelled;
  }
  if (failed_) {
    Cancel();
    return failure_;
  }
  DeckComputation merged;
  merged.Size = size_;
  std::vector<NecResults> pieces;
  for (DeckComputation& piece : done_) pieces.push_back(std::move(piece.Results));
  merged.Results = MergeSweepResults(pieces);
  TakeRequestedFrequencies(merged.Results, request_);
  if (!merged.Results.Complete) {
    merged.Fault = RunFault::NecError;
    merged.Message = merged.Results.Error;
  }
  return merged;
}

DeckComputation ComputeSweep(const std::string& deckText, const SweepRequest& request, int workers) {
  SweepRun run;
  DeckComputation outcome;
  if (!run.Start(deckText, request, workers, AvailableMemoryBytes(), outcome)) return outcome;
  while (run.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return run.Finish();
}
