/*
 * Computes a batch of decks as child runs, with at most workers_ alive at a time. It has no thread
 * of its own: ended runs are collected, and waiting decks launched, inside Running(), so the
 * caller has to keep calling it. runs_, done_ and finished_ share the deck's index, and next_ is
 * the first deck not yet launched. Finish() moves the results out, so it serves once per Start().
 */
#include "optimiser/deck_runner.h"

#include <algorithm>

#include "compute/sweep_run.h"
#include "platform/temporary_directory.h"

namespace {

class LocalDeckRunner : public DeckRunner {
 public:
  explicit LocalDeckRunner(int workers) : workers_(std::min(workers, MaxLiveDirectories)) {}

  // Only the first deck's failure to start fails the call, through `failure`; a later deck's goes
  // into done_ and sets failed_, which the next Running() acts on.
  bool Start(const std::vector<std::string>& decks, DeckComputation& failure) override {
    decks_ = decks;
    runs_.clear();
    runs_.resize(decks.size());
    done_.assign(decks.size(), DeckComputation{});
    finished_.assign(decks.size(), false);
    next_ = 0;
    failed_ = false;
    if (decks.empty()) return true;
    runs_[0] = std::make_unique<NecRun>();
    if (!runs_[0]->Start(decks_[0], AvailableMemoryBytes(), failure)) {
      runs_.clear();
      decks_.clear();
      return false;
    }
    next_ = 1;
    StartWaiting();
    return true;
  }

  bool Running() override {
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
      failed_ = failed_ || done_[i].Fault != RunFault::None;
    }
    if (failed_) {
      // One failed deck fails the evaluation: the others need not finish.
      Cancel();
      return false;
    }
    StartWaiting();
    return any || next_ < decks_.size();
  }

  int DecksDone() const override {
    return static_cast<int>(std::count(finished_.begin(), finished_.end(), true));
  }

  // A deck that has ended has a null run and an index below next_, so both loops pass it by. Its
  // own fault therefore survives beside the neighbours marked Cancelled.
  void Cancel() override {
    for (size_t i = 0; i < runs_.size(); ++i) {
      if (!runs_[i]) continue;
      runs_[i]->Cancel();
      runs_[i].reset();
      done_[i].Fault = RunFault::Cancelled;
      done_[i].Message = "The computation was cancelled.";
      finished_[i] = true;
    }
    for (size_t i = next_; i < decks_.size(); ++i) {
      done_[i].Fault = RunFault::Cancelled;
      finished_[i] = true;
    }
    next_ = decks_.size();
  }

  std::vector<DeckComputation> Finish() override { return std::move(done_); }

  int Workers() const override { return workers_; }

 private:
  // Live runs are counted by their non-null pointers, so an ended run must be reset before this
  // call to free its place. With workers_ 4 and 3 live, one deck starts.
  void StartWaiting() {
    int running = 0;
    for (size_t i = 0; i < next_; ++i) running += runs_[i] != nullptr;
    while (next_ < decks_.size() && running < workers_) {
      runs_[next_] = std::make_unique<NecRun>();
      if (!runs_[next_]->Start(decks_[next_], -1, done_[next_])) {
        runs_[next_].reset();
        finished_[next_] = true;
        failed_ = true;
      } else {
        ++running;
      }
      ++next_;
    }
  }

  int workers_;
  std::vector<std::string> decks_;
  std::vector<std::unique_ptr<NecRun>> runs_;
  std::vector<DeckComputation> done_;
  std::vector<bool> finished_;
  size_t next_ = 0;
  bool failed_ = false;
};

}  // namespace

std::unique_ptr<DeckRunner> MakeLocalDeckRunner(int workers) {
  return std::make_unique<LocalDeckRunner>(workers > 0 ? workers : UsableCores());
}
