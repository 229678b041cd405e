/*
 * Takes one deck through a child process and boils what it leaves down to one outcome. Start turns
 * a deck away for its cards, its memory or its output size before any process exists; the caller
 * then alternates Running and ReadAppended until the child ends, and Finish reads the remainder,
 * removes the directory and passes the record to ConcludeNecRun for the verdict. outcome_ carries
 * a fault found by Running or Cancel over to Finish. Nothing here resets the reader that Finish
 * spends, so a NecRun serves a single deck.
 */
#include "compute/nec_run.h"

#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "compute/nec_output_parser.h"
#include "compute/output_estimate.h"
#include "compute/printed_currents.h"
#include "compute/runaway_cards.h"
#include "platform/files.h"
#include "platform/processes.h"

namespace {

// nec2c's matrices in large pages where the system gives them on request:
// fewer page-table misses, about a tenth faster when many runs share the
// memory bus. Tunables of the user's own come after, so theirs prevail.
std::string LargePagesSetting() {
  const char* own = std::getenv("GLIBC_TUNABLES");
  std::string value = "GLIBC_TUNABLES=glibc.malloc.hugetlb=1";
  // The colon parts one tunable from the next; an unset or empty variable adds neither colon nor
  // text.
  if (own && *own) value += std::string(":") + own;
  return value;
}

constexpr const char* DeckName = "deck.nec";
constexpr const char* OutputName = "deck.out";
constexpr const char* ConsoleName = "console.txt";

// The last non-blank line of what nec2c wrote to its console.
std::string LastConsoleLine(const std::string& text) {
  // Trailing blank lines are skipped first: in "a\nbc\n\n" end lands on the c at 3, the newline
  // before it is at 1, and the two characters from 2 give "bc".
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
                   DeckComputation& outcome, KeepOutput keep) {
  outcome = {};
  keep_ = keep;
  const std::string runaway = RunawayCardProblem(deckText);
  if (!runaway.empty()) {
    outcome.Fault = RunFault::Refused;
    outcome.Message = runaway;
    // toupper is undefined for a negative char, hence the cast; the first character exists because
    // runaway is not empty.
    outcome.Message[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(outcome.Message[0])));
    outcome.Message += ".";
    return false;
  }
  outcome.Size = EstimateDeckSize(deckText);
  std::string refusal = MemoryRefusal(outcome.Size, availableBytes);
  if (!refusal.empty()) {
    outcome.Fault = RunFault::TooLarge;
    outcome.Message = refusal;
    return false;
  }
  std::string error;
  if (!directory_.Create(error) ||
      !WriteScratchFile(directory_.Path() + "/" + DeckName, WithCurrentsPrinted(deckText), error)) {
    directory_.Remove();
    outcome.Fault = RunFault::CannotStart;
    outcome.Message = error;
    return false;
  }
  const std::string& dir = directory_.Path();
  // Patterns at every degree over many frequencies fill a disc in minutes.
  const long long estimate = EstimateOutputBytes(deckText, outcome.Size.Segments + outcome.Size.Patches);
  const long long free = FreeSpaceBytes(dir);
  // A negative figure for the free space skips this check instead of refusing the deck.
  if (free >= 0 && estimate > free) {
    outcome.Fault = RunFault::Refused;
    outcome.Message = "The output of this deck would take about " + ByteSizeText(estimate) +
                      " (its pattern, near-field and frequency cards), more than the " + ByteSizeText(free) +
                      " free in " + DirectoryOf(dir) + ".";
    directory_.Remove();
    return false;
  }
  outputLimit_ = OutputLimitBytes(estimate);
  ChildRequest request{{NecEngine, "-i", dir + "/" + DeckName, "-o", dir + "/" + OutputName},
                       dir,
                       dir + "/" + ConsoleName,
                       {LargePagesSetting()}};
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
  // Later faults are recorded in this copy, which also keeps the size estimated above for Finish
  // to return.
  outcome_ = outcome;
  output_ = std::make_unique<GrowingFile>(dir + "/" + OutputName);
  return true;
}

bool NecRun::Running() {
  if (!running_) return false;
  struct stat output;
  // A failed stat, as before the output file exists, passes over the limit and goes on to the
  // poll. Past the limit running_ turns false at once, so that neither Finish nor the destructor
  // cancels the child again.
  if (stat((directory_.Path() + "/" + OutputName).c_str(), &output) == 0 && output.st_size > outputLimit_) {
    Processes().Cancel(child_);
    running_ = false;
    outcome_.Fault = RunFault::Refused;
    outcome_.Message = "nec2c wrote more than " + ByteSizeText(outputLimit_) +
                       ", far beyond what the deck's cards ask for: the run was stopped.";
    return false;
  }
  ChildStatus status = Processes().Poll(child_);
  if (status.State == ChildState::Running) return true;
  running_ = false;
  killed_ = status.State == ChildState::Killed;
  exitCode_ = status.ExitCode;
  return false;
}

void NecRun::Take(std::string_view text) {
  reader_.Add(text);
  if (keep_ == KeepOutput::Yes) kept_.append(text);
}

size_t NecRun::ReadAppended(size_t most) {
  if (!output_) return 0;
  return output_->ReadAppended(most, [this](std::string_view text) { Take(text); });
}

void NecRun::Cancel() {
  // A run that has already ended keeps the verdict it has; only the open output and the directory
  // go.
  if (running_) {
    Processes().Cancel(child_);
    running_ = false;
    outcome_.Fault = RunFault::Cancelled;
    outcome_.Message = "The computation was cancelled.";
  }
  output_.reset();
  directory_.Remove();
}

DeckComputation NecRun::Finish() {
  if (running_) Cancel();
  DeckComputation outcome = outcome_;
  if (outcome.Fault == RunFault::Cancelled || outcome.Fault == RunFault::Refused ||
      directory_.Path().empty()) {
    // With no directory there is no output to read, so a run without a recorded fault counts as
    // cancelled.
    if (outcome.Fault == RunFault::None) {
      outcome.Fault = RunFault::Cancelled;
      outcome.Message = "The computation was cancelled.";
    }
    directory_.Remove();
    return outcome;
  }
  std::string console;
  ReadWholeFile(directory_.Path() + "/" + ConsoleName, console);
  // ReadAppended may have stopped short of the end, so the remainder goes through Take before the
  // reader closes the record. Console and output must both be read before the directory is
  // removed.
  if (output_) output_->ReadRest([this](std::string_view text) { Take(text); });
  output_.reset();
  outcome.Output = std::move(kept_);
  outcome.Results = reader_.Finish();
  directory_.Remove();
  return ConcludeNecRun(std::move(outcome), console, killed_, exitCode_);
}

DeckComputation ConcludeNecRun(DeckComputation outcome, const std::string& console, bool killed,
                               int exitCode) {
  // Every computation starts with a FREQUENCY heading in the output.
  if (outcome.Results.Complete && outcome.Results.Computations.empty()) {
    // This text becomes the message only if nec2c was not killed and its console is blank, since a
    // console line is preferred below.
    outcome.Results.Complete = false;
    outcome.Results.Error =
        "NEC read the deck and computed nothing: it holds no card that asks for a computation "
        "(XQ, RP, NE or NH).";
  }
  if (outcome.Results.Complete && !killed && exitCode == 0) return outcome;
  // nec2c's own error line says most; a run that ended without one is
  // explained by its console (an aborted run) or its exit.
  outcome.Fault = RunFault::NecError;
  std::string consoleLine = LastConsoleLine(console);
  if (killed) {
    outcome.Message = "nec2c was ended by signal " + std::to_string(exitCode) + ".";
  } else if (outcome.Results.ErrorFromNec) {
    outcome.Message = outcome.Results.Error;
  } else if (!consoleLine.empty()) {
    outcome.Message = consoleLine;
  } else if (!outcome.Results.Complete) {
    outcome.Message = outcome.Results.Error;
  } else {
    outcome.Message = "nec2c ended with status " + std::to_string(exitCode) + ".";
  }
  // A failed exit voids even a complete record, and Error repeats Message so that both tell the
  // same.
  outcome.Results.Complete = false;
  outcome.Results.Error = outcome.Message;
  return outcome;
}

DeckComputation ComputeDeckText(const std::string& deckText, KeepOutput keep) {
  NecRun run;
  DeckComputation outcome;
  if (!run.Start(deckText, AvailableMemoryBytes(), outcome, keep)) return outcome;
  while (run.Running()) {
    // Pausing only when a look read nothing keeps up with a fast writer; text written after the
    // last look is left to Finish.
    if (run.ReadAppended(OutputBytesPerLook) == 0) Processes().WaitForAnEnd({run.Child()}, 2);
  }
  return run.Finish();
}
