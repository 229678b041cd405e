// A frequency sweep computed by a pool of nec2c runs: the split pieces run
// at once, no more at a time than there are workers, each in its own
// private directory; their results merge in frequency order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "compute/nec_run.h"
#include "compute/sweep.h"

// The processors this program may run on.
int UsableCores();

class SweepRun {
 public:
  // Splits the sweep into one piece per worker (at most MaxLiveDirectories)
  // and starts them; fewer run at once when their matrices would not fit in
  // `availableBytes` together (negative for unknown). False with `failure`
  // filled when none started.
  bool Start(const std::string& deckText, const SweepRequest& request, int workers,
             long long availableBytes, DeckComputation& failure);
  // True while a piece is still computing (does not wait); starts waiting
  // pieces as others end, and stops them all when one fails.
  bool Running();
  // The steps computed so far (read from the outputs as they grow).
  int StepsDone();
  int Steps() const { return request_.Steps; }
  int Pieces() const { return static_cast<int>(pieces_.size()); }
  DeckSize Size() const { return size_; }
  // Ends every piece at once and removes their files.
  void Cancel();
  // After Running() has turned false: the merged results, or the fault of
  // the first piece that failed.
  DeckComputation Finish();

 private:
  void StartWaiting();
  SweepRequest request_;
  std::vector<SweepPiece> pieces_;
  std::vector<std::unique_ptr<NecRun>> runs_;  // one per piece, null until started
  std::vector<DeckComputation> done_;
  std::vector<bool> finished_;
  size_t next_ = 0;
  int atOnce_ = 1;
  bool failed_ = false;
  bool cancelled_ = false;
  DeckComputation failure_;
  DeckSize size_;
};

// Runs the sweep to its end with `workers` at once (0: one per core).
DeckComputation ComputeSweep(const std::string& deckText, const SweepRequest& request,
                             int workers = 0);
