// One deck computed by nec2c: the deck text is written into a private
// temporary directory, nec2c runs there as a child process, and its output
// is read into a results record. NecRun runs one deck step by step (for a
// progress screen, or a pool of runs); ComputeDeckText does it all at once.
#pragma once

#include <memory>
#include <string>

#include "compute/deck_size.h"
#include "compute/nec_output_parser.h"
#include "compute/nec_results.h"
#include "platform/growing_file.h"
#include "platform/temporary_directory.h"

// The engine, looked up in PATH (tests put another program in its place
// through the process service).
constexpr const char* NecEngine = "nec2c";

enum class RunFault {
  None,
  EngineMissing,  // nec2c is not installed
  TooLarge,       // the matrix would not fit in the available memory
  CannotStart,    // no temporary directory, no process
  Refused,        // a card nec2c would compute on without end, an output
                  // that would not fit or outgrew its deck
  NecError,       // nec2c reported an error, or ended without results
  Cancelled,
};

struct DeckComputation {
  RunFault Fault = RunFault::None;
  // What went wrong, in plain words, when Fault is not None.
  std::string Message;
  DeckSize Size;           // estimated from the deck before the run
  NecResults Results;      // Complete only when Fault is None
  std::string Output;      // nec2c's output file as it was left, when kept
};

// Whether a run keeps its whole output text beside the record (for tests
// that hold the record to nec2c's own text); the program keeps only the
// record, whatever the output's size.
enum class KeepOutput { No, Yes };

class NecRun {
 public:
  NecRun() = default;
  ~NecRun();  // a run still going is cancelled
  NecRun(const NecRun&) = delete;
  NecRun& operator=(const NecRun&) = delete;

  // Checks the deck's size against the available memory (`availableBytes`,
  // negative for unknown), writes it and starts nec2c; false with
  // `outcome` filled when it could not start.
  bool Start(const std::string& deckText, long long availableBytes, DeckComputation& outcome,
             KeepOutput keep = KeepOutput::No);
  // True while nec2c is still computing (does not wait).
  bool Running();
  // The child's id while it runs (to wait on several runs at once), else 0.
  int Child() const { return running_ ? child_ : 0; }
  // Reads what nec2c appended to its output since the last look, at most
  // `most` bytes, so that one look takes a bounded time; returns the bytes
  // read. The rest is read by Finish.
  size_t ReadAppended(size_t most);
  // What the output read so far tells (NecOutputReader).
  const NecOutputReader& Progress() const { return reader_; }
  long long OutputBytesRead() const { return output_ ? output_->BytesRead() : 0; }
  // Ends nec2c at once, reaps it and removes its files.
  void Cancel();
  // After Running() has turned false: the results, or the error; removes
  // the files.
  DeckComputation Finish();

 private:
  void Take(std::string_view text);
  TemporaryDirectory directory_;
  std::unique_ptr<GrowingFile> output_;
  NecOutputReader reader_;
  KeepOutput keep_ = KeepOutput::No;
  std::string kept_;
  int child_ = 0;
  long long outputLimit_ = 0;  // an output past this is stopped
  bool running_ = false;
  int exitCode_ = 0;
  bool killed_ = false;
  DeckComputation outcome_;
};

// The outcome of a run of nec2c that has ended, from the record its output
// gave (in `outcome.Results`), what it wrote to its console, and how it
// ended (`killed`: by signal `exitCode`); the runners of pieces elsewhere
// share it, so a piece computed anywhere is judged alike.
DeckComputation ConcludeNecRun(DeckComputation outcome, const std::string& console, bool killed,
                               int exitCode);

// Runs the deck to its end, reading the output as it grows; pauses between
// polls without a console.
DeckComputation ComputeDeckText(const std::string& deckText, KeepOutput keep = KeepOutput::No);
// Bytes of output one look of a waiting loop reads at most.
constexpr size_t OutputBytesPerLook = 4 << 20;

// The message for nec2c missing, naming the package to install.
std::string EngineMissingMessage();
