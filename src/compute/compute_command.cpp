/*
 * Implements computing a deck from the command line. Options are parsed one argument at a time,
 * then checked together by ComputeOptionsProblem, and RunComputeCommand prepares the deck,
 * computes it once or as a sweep, and writes the report to `out` and complaints to `err`. Deck and
 * nec2c texts pass through VisibleControlCharacters on their way out. The exit status is 0 only
 * when the results are complete and were written.
 */
#include "compute/compute_command.h"

#include <cstdlib>
#include <sstream>

#include "compute/deck_card_order.h"
#include "compute/nec_run.h"
#include "compute/reflection.h"
#include "compute/results_text.h"
#include "compute/sweep_run.h"
#include "compute/touchstone.h"
#include "platform/control_characters.h"
#include "platform/files.h"
#include "platform/run_deadline.h"

namespace {

// The message for --timeout spells this limit out, so the two change together.
constexpr long double LongestTimeout = 1.0e6L;

// `name` includes the equals sign, so "--sweep" alone does not match; "--sweep=" matches with an
// empty value, which the caller has to judge.
bool TakeValue(const std::string& argument, const std::string& name, std::string& value) {
  if (argument.compare(0, name.size(), name) != 0) return false;
  value = argument.substr(name.size());
  return true;
}

}  // namespace

bool ReadReferenceOhms(const std::string& text, long double& ohms) {
  if (text.empty()) return false;
  char* end = nullptr;
  long double value = std::strtold(text.c_str(), &end);
  while (end && (*end == ' ' || *end == '\r')) ++end;
  // The range test is written as a negated "inside", so NaN, which fails both comparisons, is
  // refused too. `ohms` keeps its old value on failure.
  if (!end || *end != '\0' || !(value >= LowestReferenceOhms && value <= HighestReferenceOhms)) {
    return false;
  }
  ohms = value;
  return true;
}

// Reads three numbers in a row, each starting just past the comma that ended the one before. They
// go into a local request, so the caller's is replaced only when all checks pass.
bool ReadSweepRequest(const std::string& text, SweepRequest& request, std::string& problem) {
  char* end = nullptr;
  const char* at = text.c_str();
  SweepRequest read;
  read.StartMHz = std::strtold(at, &end);
  bool ok = end != at && *end == ',';
  if (ok) {
    at = end + 1;
    read.StopMHz = std::strtold(at, &end);
    ok = end != at && *end == ',';
  }
  if (ok) {
    at = end + 1;
    long steps = std::strtol(at, &end, 10);
    // The bounds are tested on the long before it is narrowed to int; strtol returns its extreme
    // value on overflow, which fails here as well. "36.5" fails because reading stops at the
    // point.
    ok = end != at && *end == '\0' && steps >= 0 && steps <= 100000;
    read.Steps = static_cast<int>(steps);
  }
  if (!ok) {
    problem = "--sweep takes the start and stop frequency in MHz and the number of steps, as --sweep=14,14.35,36.";
    return false;
  }
  problem = SweepRequestProblem(read);
  if (!problem.empty()) {
    problem = "--sweep: " + problem;
    return false;
  }
  request = read;
  return true;
}

// False means the argument is not one of these options. An option with a bad value still returns
// true, with `problem` filled, so the caller has to look at both.
bool ParseComputeOption(const std::string& argument, ComputeOptions& options,
                        std::string& problem) {
  std::string value;
  if (argument == "--csv") {
    options.Csv = true;
  } else if (TakeValue(argument, "--compute=", value)) {
    if (value.empty()) problem = "--compute needs a deck file.";
    options.DeckPath = value;
  } else if (TakeValue(argument, "--reference=", value)) {
    if (!ReadReferenceOhms(value, options.ReferenceOhms)) {
      problem = "--reference takes an impedance in ohms from 0.001 to 1000000, not \"" + value +
                "\".";
    }
    options.ReferenceGiven = true;
  } else if (TakeValue(argument, "--timeout=", value)) {
    char* end = nullptr;
    const long double seconds = std::strtold(value.c_str(), &end);
    if (value.empty() || *end != '\0' || !(seconds > 0 && seconds <= LongestTimeout)) {
      problem = "--timeout takes the seconds nec2c may compute, above 0 and at most 1000000, not \"" +
                value + "\".";
    }
    options.TimeoutSeconds = seconds;
  } else if (TakeValue(argument, "--touchstone=", value)) {
    if (value.empty()) problem = "--touchstone needs a file name.";
    options.TouchstonePath = value;
  } else if (TakeValue(argument, "--sweep=", value)) {
    ReadSweepRequest(value, options.Sweep, problem);
    options.SweepGiven = true;
  } else if (TakeValue(argument, "--cluster=", value)) {
    if (!ReadClusterPlace(value, options.Cluster)) {
      problem = "--cluster takes local, slurm or slurm:PARTITION, not \"" + VisibleControlCharacters(value) + "\".";
    }
    options.ClusterGiven = true;
  } else if (TakeValue(argument, "--cluster-dir=", value)) {
    if (value.empty()) problem = "--cluster-dir needs a directory.";
    // ReadClusterPlace leaves the job directory alone, so --cluster and --cluster-dir may come in
    // either order.
    options.Cluster.JobDirectory = value;
  } else {
    return false;
  }
  return true;
}

// Checks what a single argument cannot show. When several options lack their deck, the first in
// the order below is named. A timeout above 0 counts as given, since the parser accepts no other.
std::string ComputeOptionsProblem(const ComputeOptions& options) {
  if (options.DeckPath.empty() && (options.Csv || options.ReferenceGiven || options.SweepGiven ||
                                   !options.TouchstonePath.empty() || options.TimeoutSeconds > 0)) {
    return std::string(options.Csv              ? "--csv"
                       : options.ReferenceGiven ? "--reference"
                       : options.SweepGiven     ? "--sweep"
                       : options.TimeoutSeconds > 0 ? "--timeout"
                                                : "--touchstone") +
           " goes with --compute=DECK.nec.";
  }
  if (!options.TouchstonePath.empty() && !options.SweepGiven) {
    return "--touchstone goes with --sweep=F1,F2,N.";
  }

  return "";
}

int RunComputeCommand(const ComputeOptions& options, std::ostream& out, std::ostream& err) {
  std::string text;
  if (!RegularFileExists(options.DeckPath) || !ReadWholeFile(options.DeckPath, text)) {
    err << "korvanex: cannot read the deck \"" << options.DeckPath << "\".\n";
    return 1;
  }
  // The deck's texts (its comments, the card nec2c quotes in an error)
  // reach the terminal only in a visible form: an escape sequence in a CM
  // card must not steer it.
  const DeckForNec deck = PrepareDeckForNec(text);
  for (const std::string& warning : deck.Warnings) {
    err << "korvanex: " << options.DeckPath << ": warning: " << VisibleControlCharacters(warning) << ".\n";
  }
  if (options.TimeoutSeconds > 0) {
    std::ostringstream seconds;
    seconds << static_cast<double>(options.TimeoutSeconds);
    ArmRunDeadline(options.TimeoutSeconds, "korvanex: " + options.DeckPath + ": nec2c was stopped after " +
                                               seconds.str() + " s (--timeout).\n");
  }
  // Only a sweep is cut into pieces and given a runner; a plain deck is computed directly, so the
  // cluster setting has no effect on it.
  DeckComputation computed =
      options.SweepGiven ? ComputeSweep(deck.Text, options.Sweep, 0,
                                        MakePieceRunner(options.Cluster, 0, AvailableMemoryBytes()))
                         : ComputeDeckText(deck.Text);
  // The deadline covers the computation alone, so it is lifted before files and the report are
  // written.
  DisarmRunDeadline();
  const NecResults& r = computed.Results;
  // Results that nec2c produced before an error are still reported, but the command ends with
  // status 1; any other fault stops here with its message.
  const bool partial = computed.Fault == RunFault::NecError && r.Partial;
  if (computed.Fault != RunFault::None && !partial) {
    err << "korvanex: " << options.DeckPath << ": " << VisibleControlCharacters(computed.Message) << "\n";
    return 1;
  }
  // An impedance from the command line comes first, then the deck's own, then the default in the
  // options.
  const long double ohms = options.ReferenceGiven || !deck.ReferenceGiven ? options.ReferenceOhms
                                                                          : deck.ReferenceOhms;
  if (options.SweepGiven && !options.TouchstonePath.empty()) {
    std::string error;
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path is taken;
    // "decks/a.nec" gives "a.nec".
    const std::string deckName = options.DeckPath.substr(options.DeckPath.rfind('/') + 1);
    // Written before the report, so a failure here leaves `out` empty.
    if (!WriteFileReplacing(options.TouchstonePath, TouchstoneText(r, ohms, deckName), error)) {
      err << "korvanex: cannot write the Touchstone file \"" << options.TouchstonePath << "\": " << error << "\n";
      return 1;
    }
  }
  const std::string report = options.SweepGiven ? (options.Csv ? ResultsCsv(r, ohms) : SweepReport(r, ohms))
                                                : (options.Csv ? ResultsCsv(r, ohms) : ResultsReport(r, ohms));
  out << VisibleControlCharacters(report, true);
  // Figures nec2c printed as NAN are missing from the results: a failure.
  bool allComputed = true;
  for (const Computation& c : r.Computations) {
    if (c.NotComputed.empty()) continue;
    err << "korvanex: " << options.DeckPath << ": at " << FormatFrequency(c.FrequencyMHz) << " "
        << VisibleControlCharacters(NotComputedText(c)) << ".\n";
    allComputed = false;
  }
  // Flushing brings out a failed write, such as on a full disk, before good() is tested, and puts
  // the report ahead of the closing message.
  out.flush();
  if (partial) {
    err << "korvanex: " << options.DeckPath << ": " << VisibleControlCharacters(StoppedAfter(r)) << "\n";
    return 1;
  }
  return out.good() && allComputed ? 0 : 1;
}
