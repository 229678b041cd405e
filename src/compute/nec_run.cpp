/*
 * Runs one deck through a nec2c child process and turns what it leaves in a temporary directory
 * into a DeckComputation. Start checks the size, writes the deck and launches; Running polls the
 * child and records how it ended; Finish reads the files, deletes them and settles the fault and
 * its message. These calls share running_, killed_, exitCode_ and outcome_, so Running has to
 * return false before Finish is called: until then Finish treats the run as still going and
 * cancels it.
 */
#include "compute/nec_run.h"

#include <chrono>
#include <thread>

#include "compute/nec_output_parser.h"
#include "compute/printed_currents.h"
#include "platform/files.h"
#include "platform/processes.h"

namespace {

constexpr const char* DeckName = "deck.nec";
constexpr const char* OutputName = "deck.out";
constexpr const char* ConsoleName = "console.txt";

// The last non-blank line of what nec2c wrote to its console.
std::string LastConsoleLine(const std::string& text) {
  // Trailing blanks and line ends are skipped first, so "a\nb\n\n" gives "b". A text with no line
  // break before its last line starts at 0.
  size_t end = text.find_last_not_of(" \r\n\t");
  if (end == std::string::npos) return "";
  size_t start = text.find_last_of('\n', end);
  start = start == std::string::npos ? 0 : start + 1;
  return text.substr(start, end - start + 1);
}

}  // namespace

std::string EngineMissingMessage() {
  return "nec2c is not installed: install the Debian package nec2c.";
}

NecRun::~NecRun() { Cancel(); }

bool NecRun::Start(const std::string& deckText, long long availableBytes,
                   DeckComputation& outcome) {
  outcome = {};
  outcome.Size = EstimateDeckSize(deckText);
  // This comes before the directory is created, so a refused deck leaves nothing to remove.
  std::string refusal = MemoryRefusal(outcome.Size, availableBytes);
  if (!refusal.empty()) {
    outcome.Fault = RunFault::TooLarge;
    outcome.Message = refusal;
    return false;
  }
  std::string error;
  // The deck is written after the directory exists, and both steps report through the same error
  // string. Either failure removes the directory.
  if (!directory_.Create(error) ||
      !WriteFileReplacing(directory_.Path() + "/" + DeckName, WithCurrentsPrinted(deckText), error)) {
    directory_.Remove();
    outcome.Fault = RunFault::CannotStart;
    outcome.Message = error;
    return false;
  }
  const std::string& dir = directory_.Path();
  ChildRequest request{{NecEngine, "-i", dir + "/" + DeckName, "-o", dir + "/" + OutputName},
                       dir,
                       dir + "/" + ConsoleName};
  StartFault fault;
  if (!Processes().Start(request, child_, fault, error)) {
    directory_.Remove();
    outcome.Fault = fault == StartFault::ProgramMissing ? RunFault::EngineMissing
                                                         : RunFault::CannotStart;
    outcome.Message = fault == StartFault::ProgramMissing
                          ? EngineMissingMessage()
                          : "nec2c could not be started: " + error + ".";
    return false;
  }
  running_ = true;
  // The copy carries the size estimate, with no fault set, through to Finish.
  outcome_ = outcome;
  return true;
}

bool NecRun::Running() {
  if (!running_) return false;
  ChildStatus status = Processes().Poll(child_);
  if (status.State == ChildState::Running) return true;
  running_ = false;
  killed_ = status.State == ChildState::Killed;
  // For a killed child this holds the signal number, and Finish words its message accordingly.
  exitCode_ = status.ExitCode;
  return false;
}

std::string NecRun::OutputSoFar() const {
  std::string text;
  if (!directory_.Path().empty()) ReadWholeFile(directory_.Path() + "/" + OutputName, text);
  return text;
}

void NecRun::Cancel() {
  // Once the child has ended, the stored outcome stays as it is and just the files go. The
  // destructor can therefore call this after Finish without cancelling anything.
  if (running_) {
    Processes().Cancel(child_);
    running_ = false;
    outcome_.Fault = RunFault::Cancelled;
    outcome_.Message = "The computation was cancelled.";
  }
  directory_.Remove();
}

DeckComputation NecRun::Finish() {
  if (running_) Cancel();
  DeckComputation outcome = outcome_;
  // Without a directory there is nothing to read. A fault still at None then becomes Cancelled, so
  // that an empty record does not pass for a success.
  if (outcome.Fault == RunFault::Cancelled || directory_.Path().empty()) {
    if (outcome.Fault == RunFault::None) {
      outcome.Fault = RunFault::Cancelled;
      outcome.Message = "The computation was cancelled.";
    }
    directory_.Remove();
    return outcome;
  }
  std::string console;
  ReadWholeFile(directory_.Path() + "/" + ConsoleName, console);
  outcome.Output = OutputSoFar();
  outcome.Results = ParseNecOutput(outcome.Output);
  // Both the console and the output are in memory by now; removing the directory any earlier would
  // lose them.
  directory_.Remove();
  // Every computation starts with a FREQUENCY heading in the output.
  if (outcome.Results.Complete && outcome.Results.Computations.empty()) {
    outcome.Results.Complete = false;
    outcome.Results.Error =
        "NEC read the deck and computed nothing: it holds no card that asks for a computation "
        "(XQ, RP, NE or NH).";
  }
  // Success takes all three: complete output, no signal and exit status 0.
  if (outcome.Results.Complete && !killed_ && exitCode_ == 0) return outcome;
  // nec2c's own error line says most; a run that ended without one is
  // explained by its console (an aborted run) or its exit.
  outcome.Fault = RunFault::NecError;
  std::string consoleLine = LastConsoleLine(console);
  // The first cause that applies wins. Complete output with exit status 1 and a blank console
  // falls through to the last branch, "nec2c ended with status 1."
  if (killed_) {
    outcome.Message = "nec2c was ended by signal " + std::to_string(exitCode_) + ".";
  } else if (outcome.Results.ErrorFromNec) {
    outcome.Message = outcome.Results.Error;
  } else if (!consoleLine.empty()) {
    outcome.Message = consoleLine;
  } else if (!outcome.Results.Complete) {
    outcome.Message = outcome.Results.Error;
  } else {
    outcome.Message = "nec2c ended with status " + std::to_string(exitCode_) + ".";
  }
  // Output that parsed as complete can still come from a run that failed at its exit, so the flag
  // is cleared to keep Complete tied to a fault of None.
  outcome.Results.Complete = false;
  outcome.Results.Error = outcome.Message;
  return outcome;
}

DeckComputation ComputeDeckText(const std::string& deckText) {
  NecRun run;
  DeckComputation outcome;
  if (!run.Start(deckText, AvailableMemoryBytes(), outcome)) return outcome;
  while (run.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return run.Finish();
}
