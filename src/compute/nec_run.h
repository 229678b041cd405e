// One deck computed by nec2c: the deck text is written into a private
// temporary directory, nec2c runs there as a child process, and its output
// is read into a results record. NecRun runs one deck step by step (for a
// progress screen, or a pool of runs); ComputeDeckText does it all at once.
#pragma once

#include <string>

#include "compute/deck_size.h"
#include "compute/nec_results.h"
#include "platform/temporary_directory.h"

// The engine as a program name (looked up in PATH) or a path.
inline std::string NecEngine = "nec2c";

enum class RunFault {
  None,
  EngineMissing,  // nec2c is not installed
  TooLarge,       // the matrix would not fit in the available memory
  CannotStart,    // no temporary directory, no process
  NecError,       // nec2c reported an error, or ended without results
  Cancelled,
};

struct DeckComputation {
  RunFault Fault = RunFault::None;
  // What went wrong, in plain words, when Fault is not None.
  std::string Message;
  DeckSize Size;           // estimated from the deck before the run
  NecResults Results;      // Complete only when Fault is None
  std::string Output;      // nec2c's output file as it was left
};

class NecRun {
 public:
  NecRun() = default;
  ~NecRun();  // a run still going is cancelled
  NecRun(const NecRun&) = delete;
  NecRun& operator=(const NecRun&) = delete;

  // Checks the deck's size against the available memory (`availableBytes`,
  // negative for unknown), writes it and starts nec2c; false with
  // `outcome` filled when it could not start.
  bool Start(const std::string& deckText, long long availableBytes, DeckComputation& outcome);
  // True while nec2c is still computing (does not wait).
  bool Running();
  // The output file as written so far.
  std::string OutputSoFar() const;
  // Ends nec2c at once, reaps it and removes its files.
  void Cancel();
  // After Running() has turned false: the results, or the error; removes
  // the files.
  DeckComputation Finish();

 private:
  TemporaryDirectory directory_;
  int child_ = 0;
  bool running_ = false;
  int exitCode_ = 0;
  bool killed_ = false;
  DeckComputation outcome_;
};

// Runs the deck to its end; pauses between polls without a console.
DeckComputation ComputeDeckText(const std::string& deckText);

// The message for nec2c missing, naming the package to install.
std::string EngineMissingMessage();
