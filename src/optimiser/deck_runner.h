// The one step of an evaluation that computes: "run these decks, tell how
// many are done, cancel". The local runner runs them as nec2c children, at
// most `workers` at once; another runner (a cluster's job array) can stand
// in for it without the optimiser changing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "compute/nec_run.h"

class DeckRunner {
 public:
  virtual ~DeckRunner() = default;
  // Starts computing the decks; false, with `failure` filled, when they
  // cannot be started at all (no engine, too large).
  virtual bool Start(const std::vector<std::string>& decks, DeckComputation& failure) = 0;
  // True while a deck is still computing (does not wait).
  virtual bool Running() = 0;
  virtual int DecksDone() const = 0;
  // Ends every deck at once and removes their files.
  virtual void Cancel() = 0;
  // After Running() has turned false: one computation per deck, in the
  // order given; a deck that failed holds its fault.
  virtual std::vector<DeckComputation> Finish() = 0;
  // How many decks it computes at once.
  virtual int Workers() const = 0;
};

// nec2c runs on this machine, `workers` at once (0: one per core).
std::unique_ptr<DeckRunner> MakeLocalDeckRunner(int workers = 0);
