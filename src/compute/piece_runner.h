// Runners of piece decks: independent nec2c decks (a sweep's blocks of
// steps, an optimiser's evaluations) computed side by side and read back as
// one results record each. The local pool of nec2c processes is one runner;
// another (a cluster's job array) stands in behind the same few calls: start
// the pieces, ask whether they still run and how far they have come, cancel,
// and take the outcomes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "compute/nec_run.h"
#include "platform/processes.h"

struct PieceProgress {
  int PiecesDone = 0;    // pieces that have ended, computed or not
  int Computations = 0;  // computations read so far over all pieces
  // A cluster's runner also tells the pieces waiting for a node and those
  // computing on one; -1 where a runner does not tell them.
  int Waiting = -1;
  int Computing = -1;
};

class PieceRunner {
 public:
  virtual ~PieceRunner() = default;
  // How many pieces compute at once at most.
  virtual int Workers() const = 0;
  // Starts the pieces in the order given, as many at once as there is room
  // for, the next whenever one ends; false with `failure` filled when the
  // first cannot start (nothing runs then).
  virtual bool Start(const std::vector<std::string>& decks, DeckComputation& failure) = 0;
  // Does not wait: true while a piece is still to end. A piece that fails
  // stops the others.
  virtual bool Running() = 0;
  virtual PieceProgress Progress() = 0;
  // Returns when a piece may have ended or after `mostMs`, whichever comes
  // first, so that a caller polling Running() refills the pool at once.
  // This base form only pauses.
  virtual void WaitForAnEnd(int mostMs);
  // Ends every piece at once and removes their files.
  virtual void Cancel() = 0;
  // After Running() has turned false: the outcome of each piece, in the
  // order given (Cancelled for those stopped or never started).
  virtual std::vector<DeckComputation> Finish() = 0;
};

// The outcome of a piece stopped or never started.
DeckComputation CancelledComputation();

// The first fault among the outcomes: a piece's own failure before the
// cancellations it caused; Fault None when every piece computed.
DeckComputation FirstFault(const std::vector<DeckComputation>& outcomes);

// nec2c processes on this machine, each in its own private directory:
// `workers` at once (0: one per core; never more than a signal can clean up
// after), fewer when their matrices would not fit in `availableBytes`
// together (negative for unknown).
class LocalPieceRunner : public PieceRunner {
 public:
  LocalPieceRunner(int workers, long long availableBytes);
  int Workers() const override { return workers_; }
  bool Start(const std::vector<std::string>& decks, DeckComputation& failure) override;
  bool Running() override;
  PieceProgress Progress() override;
  void WaitForAnEnd(int mostMs) override;
  void Cancel() override;
  std::vector<DeckComputation> Finish() override;

 private:
  void StartWaiting();
  void EndAll();
  int RunningNow() const;
  int workers_;
  long long availableBytes_;
  int atOnce_ = 1;
  std::vector<std::string> decks_;
  std::vector<std::unique_ptr<NecRun>> runs_;  // null before its start and after its end
  std::vector<DeckComputation> done_;
  std::vector<bool> ended_;
  size_t next_ = 0;
  int endedCount_ = 0;
  bool failed_ = false;
  bool cancelled_ = false;
  bool finished_ = false;  // Finish() has handed the outcomes out
  PieceProgress last_;     // the progress at that moment
};
