// A frequency sweep computed by a runner of piece decks (the local pool of
// nec2c runs unless another is given): the sweep is planned into pieces for
// the runner's workers, they run as room frees up, and their results merge
// in frequency order into those of one run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "compute/nec_run.h"
#include "compute/piece_runner.h"
#include "compute/sweep.h"

class SweepRun {
 public:
  // Computes on `runner`; without one, on a LocalPieceRunner made at Start.
  explicit SweepRun(std::unique_ptr<PieceRunner> runner = nullptr) : runner_(std::move(runner)) {}
  // Plans the sweep for the runner's workers (`workers` at once for the
  // local pool, 0 for one per core; fewer when their matrices would not fit
  // in `availableBytes` together, negative for unknown) and starts it.
  // False with `failure` filled when nothing started.
  bool Start(const std::string& deckText, const SweepRequest& request, int workers,
             long long availableBytes, DeckComputation& failure);
  // True while a piece is still computing (does not wait); a piece that
  // fails stops them all.
  bool Running();
  // Returns when a piece may have ended or after `mostMs` (the runner's
  // WaitForAnEnd).
  void WaitForAnEnd(int mostMs);
  // The steps computed so far (read from the outputs as they grow).
  int StepsDone();
  // The runner's count of pieces (and, on a cluster, of those waiting and
  // computing).
  PieceProgress Progress();
  int Steps() const { return request_.Steps; }
  int Pieces() const { return static_cast<int>(pieces_.size()); }
  // How many pieces compute at once at most.
  int Workers() const { return runner_ ? runner_->Workers() : 0; }
  DeckSize Size() const { return size_; }
  // Ends every piece at once and removes their files.
  void Cancel();
  // After Running() has turned false: the merged results, or the fault of
  // the first piece that failed.
  DeckComputation Finish();

 private:
  std::unique_ptr<PieceRunner> runner_;
  SweepRequest request_;
  std::vector<SweepPiece> pieces_;
  bool started_ = false;
  bool cancelled_ = false;
  DeckSize size_;
};

// Runs the sweep to its end with `workers` at once (0: one per core), on
// `runner` when one is given.
DeckComputation ComputeSweep(const std::string& deckText, const SweepRequest& request,
                             int workers = 0, std::unique_ptr<PieceRunner> runner = nullptr);
