/*
 * Computes a batch of decks as a Slurm array job, exchanging decks and results through files in a
 * private job directory. After Start the caller polls Running, which takes the pieces whose status
 * file has appeared and asks squeue about the rest. A piece gone from the queue without that file
 * is submitted once more before the whole run fails. Progress and TakeEnded feed the same reader
 * of a piece. Submitted jobs do not end with this process, so cancelling, finishing early,
 * destruction and ending signals go through scancel.
 */
#include "compute/slurm_runner.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "compute/printed_currents.h"
#include "platform/files.h"
#include "platform/processes.h"

extern char** environ;

namespace {

constexpr long long QueueLookMilliseconds = 500;
constexpr long long CommandMilliseconds = 30000;
// Queue looks that must miss a task, with no status file, before it is
// taken for lost: a file system the nodes share may show a file late.
constexpr int LooksBeforeLost = 3;
// Failed looks in a row; at 500 ms between looks this is about 20 s or more without an answer.
constexpr int FailedLooksBeforeGivingUp = 40;

// Runs each array task: nec2c on its piece in the job directory (given as
// the argument, so that no path is ever part of the script's text), then
// the status file, renamed into place so that it is never read half
// written.
constexpr const char* TaskScript =
    "#!/bin/sh\n"
    "# One piece of a KORVANEX computation, run by a Slurm array task.\n"
    "cd \"$1\" || exit 1\n"
    "n=\"$SLURM_ARRAY_TASK_ID\"\n"
    "nec2c -i \"piece-$n.nec\" -o \"piece-$n.out\" > \"piece-$n.console\" 2>&1\n"
    "echo $? > \"piece-$n.status.new\" && mv \"piece-$n.status.new\" \"piece-$n.status\"\n";

// The steady clock keeps timeouts and look intervals unaffected by changes of the system time.
long long NowMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Trailing blanks and line ends are skipped first, so "a\nb\n" gives "b"; a text of nothing but
// blanks gives "".
std::string LastLine(const std::string& text) {
  size_t end = text.find_last_not_of(" \r\n\t");
  if (end == std::string::npos) return "";
  size_t start = text.find_last_of('\n', end);
  start = start == std::string::npos ? 0 : start + 1;
  return text.substr(start, end - start + 1);
}

struct CommandOutcome {
  bool Started = false;
  bool Missing = false;    // the program is not installed
  bool TimedOut = false;
  int ExitCode = -1;
  std::string Output;
};

// Runs a client command to its end (they answer within seconds), its
// output into `outputPath`.
CommandOutcome RunCommand(const std::vector<std::string>& arguments, const std::string& outputPath) {
  CommandOutcome outcome;
  int child = 0;
  StartFault fault;
  std::string error;
  ChildRequest request{arguments, DirectoryOf(outputPath), outputPath};
  // When nothing could be started, Output carries the reason instead of a command's output, and
  // ExitCode stays -1.
  if (!Processes().Start(request, child, fault, error)) {
    outcome.Missing = fault == StartFault::ProgramMissing;
    outcome.Output = error;
    return outcome;
  }
  outcome.Started = true;
  const long long until = NowMilliseconds() + CommandMilliseconds;
  for (;;) {
    ChildStatus status = Processes().Poll(child);
    if (status.State != ChildState::Running) {
      // A command ended by a signal reports 128 + the signal, as a shell does, so callers testing
      // for 0 see a failure.
      outcome.ExitCode = status.State == ChildState::Exited ? status.ExitCode : 128 + status.ExitCode;
      break;
    }
    if (NowMilliseconds() > until) {
      Processes().Cancel(child);
      outcome.TimedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ReadWholeFile(outputPath, outcome.Output);
  // The text is in memory now; removing the file keeps the next command with the same path from
  // meeting old output.
  unlink(outputPath.c_str());
  return outcome;
}

// "Key=Value" out of scontrol's one-line record.
std::string RecordField(const std::string& record, const std::string& key) {
  // The leading space makes the key match whole: "Reason" is not found inside a longer key that
  // ends in it. The first field of a record has no space before it and is tested separately. From
  // "JobId=47 JobState=FAILED Reason=None" the key JobState gives "FAILED".
  size_t at = record.find(" " + key + "=");
  if (at == std::string::npos) {
    if (!record.starts_with(key + "=")) return "";
    at = 0;
  } else {
    ++at;
  }
  at += key.size() + 1;
  size_t end = record.find_first_of(" \n", at);
  return record.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// What a signal handler needs to cancel the jobs under way: scancel's path
// and its arguments, in storage that needs no allocation.
constexpr int MaxCancelledJobs = 64;
char cancelProgram[4096];
char cancelWords[MaxCancelledJobs + 2][32];
char* cancelArguments[MaxCancelledJobs + 3];
volatile sig_atomic_t cancelReady = 0;

void CancelJobsOnEndingSignal() {
  if (!cancelReady) return;
  // Cleared before the fork, so that a further signal does not start scancel again.
  cancelReady = 0;
  pid_t child = fork();
  if (child == 0) {
    execve(cancelProgram, cancelArguments, environ);
    // Reached when execve fails; _exit leaves the exit handlers and buffers copied from the parent
    // alone.
    _exit(127);
  }
  if (child > 0) {
    int status;
    // An interrupted wait is taken up again, so the process does not go on to its end ahead of
    // scancel.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

void KeepJobsForSignals(const std::string& scancel, const std::vector<std::string>& jobs) {
  // Disarm before touching the arrays: a handler running midway would otherwise hand execve a
  // half-written list. They are armed again as the last step, once the list ends in its null
  // pointer.
  cancelReady = 0;
  SetEndingSignalHook(nullptr);
  // execve does not search PATH, so the full path is found here, outside the handler.
  const std::string program = FoundInPath(scancel);
  if (jobs.empty() || program.empty() || program.size() >= sizeof cancelProgram) return;
  std::strcpy(cancelProgram, program.c_str());
  std::strcpy(cancelWords[0], "scancel");
  int count = 1;
  // The newest jobs first: a retry's job is the one most likely still queued.
  for (auto job = jobs.rbegin(); job != jobs.rend() && count <= MaxCancelledJobs; ++job) {
    // A job number too long for its slot is left out rather than cut, since a shortened number
    // could name another job.
    if (job->size() >= sizeof cancelWords[0]) continue;
    std::strcpy(cancelWords[count++], job->c_str());
  }
  for (int i = 0; i < count; ++i) cancelArguments[i] = cancelWords[i];
  cancelArguments[count] = nullptr;
  cancelReady = 1;
  SetEndingSignalHook(CancelJobsOnEndingSignal);
}

}  // namespace

// Searches the directories of PATH in order, as a shell does, and returns the first executable
// match or "". A name with a slash is returned unchecked.
std::string FoundInPath(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  const char* path = std::getenv("PATH");
  std::string directories = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  for (;;) {
    size_t end = directories.find(':', start);
    std::string directory = directories.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // An empty entry in PATH means the current directory.
    std::string candidate = (directory.empty() ? "." : directory) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    if (end == std::string::npos) return "";
    start = end + 1;
  }
}

// Looks for sbatch and a configuration without contacting the controller, so true does not mean
// that a job would be accepted.
bool SlurmClientConfigured() {
  if (FoundInPath("sbatch").empty()) return false;
  const char* conf = std::getenv("SLURM_CONF");
  return (conf && *conf) || access("/etc/slurm/slurm.conf", R_OK) == 0;
}

SlurmPieceRunner::SlurmPieceRunner(ClusterPlace place, SlurmCommands commands)
    : place_(std::move(place)), commands_(std::move(commands)) {}

SlurmPieceRunner::~SlurmPieceRunner() {
  // Cancel and Finish empty jobs_, so this ends jobs just for a runner dropped in mid-run.
  if (!jobs_.empty() && endedCount_ < static_cast<int>(pieces_.size())) EndJobs();
  if (queueLooking_) Processes().Cancel(queueChild_);
  KeepJobsForSignals(commands_.Scancel, {});
}

int SlurmPieceRunner::Workers() const {
  if (workers_ > 0) return workers_;
  // The fallback is stored before asking, so the ways out below return 16 when sinfo gives no
  // usable answer. Whatever is stored is kept for later calls.
  workers_ = 16;
  // Workers can be asked before Start has created the job directory, so the output goes to a
  // temporary file of its own.
  char name[] = "/tmp/korvanex-sinfo-XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) return workers_;
  close(fd);
  std::vector<std::string> arguments{commands_.Sinfo, "--noheader", "--format=%C"};
  if (!place_.Partition.empty()) arguments.push_back("--partition=" + place_.Partition);
  CommandOutcome asked = RunCommand(arguments, name);
  unlink(name);
  // "allocated/idle/other/total" processors.
  size_t slash = asked.Output.rfind('/');
  // "10/54/0/64" gives the 64 after the last slash; more than 4096 is cut to 4096.
  if (asked.ExitCode == 0 && slash != std::string::npos) {
    int total = std::atoi(asked.Output.c_str() + slash + 1);
    if (total > 0) workers_ = std::min(total, 4096);
  }
  return workers_;
}

std::string SlurmPieceRunner::PiecePath(size_t index, const char* ending) const {
  return directory_.Path() + "/piece-" + std::to_string(index) + ending;
}

// Submits the given array indices and adds the new job to jobs_ and to the list for the signal
// handler. The job is named after the last part of the directory's path, which squeue later
// filters by, so a resubmitted piece shows up in the same listing. On failure `problem` holds a
// sentence for the user.
bool SlurmPieceRunner::Submit(const std::string& indices, std::string& job, std::string& problem) {
  const std::string& dir = directory_.Path();
  std::vector<std::string> arguments{commands_.Sbatch, "--parsable",
                                     "--job-name=" + dir.substr(dir.rfind('/') + 1),
                                     "--array=" + indices, "--chdir=" + dir,
                                     "--output=" + dir + "/slurm-%a.out"};
  if (!place_.Partition.empty()) arguments.push_back("--partition=" + place_.Partition);
  arguments.push_back(dir + "/task.sh");
  arguments.push_back(dir);
  CommandOutcome submitted = RunCommand(arguments, dir + "/sbatch.txt");
  const std::string line = LastLine(submitted.Output);
  if (submitted.Missing) {
    problem = "sbatch is not installed here: install Slurm's client commands (the Debian package "
              "slurm-client) with the cluster's settings, or compute on this machine (--cluster=local).";
    return false;
  }
  if (!submitted.Started) {
    problem = "sbatch could not be started: " + submitted.Output + ".";
    return false;
  }
  if (submitted.TimedOut) {
    problem = "sbatch did not answer within 30 s: Slurm's controller may be unreachable.";
    return false;
  }
  if (submitted.ExitCode != 0) {
    const bool unreachable = line.find("Unable to contact") != std::string::npos ||
                             line.find("Unable to establish") != std::string::npos ||
                             line.find("connect failure") != std::string::npos;
    problem = unreachable ? "No Slurm controller can be reached: " + line
                          : "Slurm did not take the job: " + (line.empty() ? "sbatch ended with status " +
                                                                                std::to_string(submitted.ExitCode)
                                                                          : line);
    return false;
  }
  // With --parsable sbatch prints the number, possibly followed by a semicolon and the cluster's
  // name: "4711;east" gives "4711". Anything but digits is refused below, since task names and
  // scancel's arguments are built from it.
  job = submitted.Output.substr(0, submitted.Output.find_first_of(";\r\n"));
  if (job.empty() || job.find_first_not_of("0123456789") != std::string::npos) {
    problem = "sbatch answered \"" + line + "\" instead of a job number.";
    return false;
  }
  jobs_.push_back(job);
  // Registered at once, so that an ending signal from here on cancels this job too.
  KeepJobsForSignals(commands_.Scancel, jobs_);
  return true;
}

bool SlurmPieceRunner::Start(const std::vector<std::string>& decks, DeckComputation& failure) {
  failure = {};
  pieces_.clear();
  jobs_.clear();
  done_.assign(decks.size(), CancelledComputation());
  endedCount_ = 0;
  failed_ = cancelled_ = false;
  if (decks.empty()) return true;
  // Assumed until the submission has succeeded, so the early returns below need to fill in just
  // the message.
  failure.Fault = RunFault::CannotStart;
  std::string error;
  if (place_.JobDirectory.empty()) {
    failure.Message = "No job directory is set for the cluster (--cluster-dir=DIR).";
    return false;
  }
  if (!MakeDirectories(place_.JobDirectory, error) || !directory_.Create(error, place_.JobDirectory)) {
    failure.Message = "The cluster's job directory cannot be used: " + error;
    return false;
  }
  const std::string script = directory_.Path() + "/task.sh";
  bool written = WriteFileReplacing(script, TaskScript, error) && chmod(script.c_str(), 0700) == 0;
  for (size_t i = 0; written && i < decks.size(); ++i) {
    // The size is noted while the deck is at hand; TakeEnded carries it over into the outcome.
    done_[i].Size = EstimateDeckSize(decks[i]);
    written = WriteFileReplacing(PiecePath(i, ".nec"), WithCurrentsPrinted(decks[i]), error);
  }
  if (!written) {
    failure.Message = "The pieces cannot be written into the job directory: " + error;
    directory_.Remove();
    return false;
  }
  std::string job;
  // Array indices count from 0 like the decks: ten decks give "0-9", and the task script builds
  // its file names from the same index.
  if (!Submit("0-" + std::to_string(decks.size() - 1), job, failure.Message)) {
    directory_.Remove();
    return false;
  }
  failure = {};
  // Filled after the submission, so that a failed start leaves pieces_ empty and Running answers
  // false.
  pieces_.resize(decks.size());
  const long long now = NowMilliseconds();
  for (size_t i = 0; i < decks.size(); ++i) {
    pieces_[i].Task = job + "_" + std::to_string(i);
    pieces_[i].Submissions = 1;
    pieces_[i].Output = std::make_unique<GrowingFile>(PiecePath(i, ".out"));
  }
  // Set one interval back, so that the first look at the queue need not wait.
  lastLookAt_ = now - QueueLookMilliseconds;
  waiting_ = static_cast<int>(decks.size());
  computing_ = 0;
  return true;
}

// Called once the status file exists. It ends by recording an outcome or, for a task that was
// itself terminated, by handing the piece to Lost, which may put it back in the queue.
void SlurmPieceRunner::TakeEnded(size_t index) {
  Piece& piece = pieces_[index];
  std::string status, console;
  ReadWholeFile(PiecePath(index, ".status"), status);
  ReadWholeFile(PiecePath(index, ".console"), console);
  const int code = std::atoi(status.c_str());
  // Slurm ends a task it cancels, preempts or times out with SIGTERM, then
  // SIGKILL; the task's shell may outlive nec2c long enough to record that.
  // The piece was lost on the cluster then, not failed by nec2c.
  if (code == 128 + SIGTERM || code == 128 + SIGKILL) {
    Lost(index);
    return;
  }
  // Progress may have read part of the output already; the same reader takes the rest, so no part
  // is counted twice.
  piece.Output->ReadRest([&](std::string_view text) { piece.Reader.Add(text); });
  piece.Output.reset();
  DeckComputation outcome;
  outcome.Size = done_[index].Size;
  outcome.Results = piece.Reader.Finish();
  // The shell reports a child ended by a signal as 128 + the signal.
  const bool killed = code > 128;
  // A status of 139 means that signal 11 ended nec2c: killed is true and 139 - 128 = 11 is passed
  // on. A plain exit code passes unchanged.
  done_[index] = ConcludeNecRun(std::move(outcome), console, killed, killed ? code - 128 : code);
  if (done_[index].Fault != RunFault::None) failed_ = true;
  piece.Ended = true;
  piece.Computing = false;
  ++endedCount_;
}

// Asks scontrol what became of the task, then submits the piece again under its old index or,
// after a second loss or a failed submission, records the fault that ends the run.
void SlurmPieceRunner::Lost(size_t index) {
  Piece& piece = pieces_[index];
  CommandOutcome asked = RunCommand({commands_.Scontrol, "--oneliner", "show", "job", piece.Task},
                                    directory_.Path() + "/scontrol.txt");
  std::string state = RecordField(asked.Output, "JobState");
  std::string reason = RecordField(asked.Output, "Reason");
  std::string what = "task " + piece.Task + " ended " + (state.empty() ? "without a word from Slurm" : state);
  if (!reason.empty() && reason != "None") what += " (reason: " + reason + ")";
  if (piece.Submissions < 2) {
    std::string job, problem;
    // The files go before the new task is submitted: an old status file would be taken for the new
    // task's end.
    for (const char* extension : {".out", ".status", ".console"}) unlink(PiecePath(index, extension).c_str());
    if (Submit(std::to_string(index), job, problem)) {
      piece.Task = job + "_" + std::to_string(index);
      // The piece stays open and is not counted as ended; its new task is followed like the first.
      ++piece.Submissions;
      piece.AbsentLooks = 0;
      // A fresh reader drops what was read of the lost task, which would otherwise mix with the
      // new output.
      piece.Reader = NecOutputReader();
      piece.Output = std::make_unique<GrowingFile>(PiecePath(index, ".out"));
      return;
    }
    what += "; it could not be submitted again: " + problem;
  } else {
    what = "it was submitted twice and its " + what;
  }
  DeckComputation& outcome = done_[index];
  outcome.Fault = RunFault::NecError;
  outcome.Message = "Piece " + std::to_string(index + 1) + " of " + std::to_string(pieces_.size()) +
                    " was lost on the cluster: " + what + ". Nothing of it is shown.";
  outcome.Results.Complete = false;
  outcome.Results.Error = outcome.Message;
  piece.Ended = true;
  ++endedCount_;
  failed_ = true;
}

// Works in two phases over several calls: one call starts squeue, later ones poll it and evaluate
// the listing once it has ended. Waiting for squeue therefore does not hold up the caller.
void SlurmPieceRunner::LookAtQueue() {
  const long long now = NowMilliseconds();
  const std::string listing = directory_.Path() + "/queue.txt";
  if (queueLooking_) {
    ChildStatus status = Processes().Poll(queueChild_);
    if (status.State == ChildState::Running) return;
    queueLooking_ = false;
    // The interval counts from the end of a look, so a slow squeue is not followed at once by the
    // next.
    lastLookAt_ = now;
    std::string text;
    ReadWholeFile(listing, text);
    unlink(listing.c_str());
    if (status.State != ChildState::Exited || status.ExitCode != 0) {
      if (++failedLooks_ >= FailedLooksBeforeGivingUp) {
        failed_ = true;
        for (size_t i = 0; i < pieces_.size(); ++i) {
          // One open piece carries the fault, which is enough for FirstFault; the other open ones
          // keep their cancelled outcome.
          if (pieces_[i].Ended) continue;
          done_[i].Fault = RunFault::NecError;
          done_[i].Message = "Slurm's controller stopped answering: " + LastLine(text);
          break;
        }
      }
      return;
    }
    failedLooks_ = 0;
    // Both figures are counted afresh from each good listing; after a failed look the earlier ones
    // stand.
    waiting_ = computing_ = 0;
    for (size_t i = 0; i < pieces_.size(); ++i) {
      Piece& piece = pieces_[i];
      if (piece.Ended) continue;
      // The space keeps task 47_1 from matching 47_10, and the test for a line start keeps it from
      // matching inside 147_1.
      size_t at = text.find(piece.Task + " ");
      if (at != std::string::npos && (at == 0 || text[at - 1] == '\n')) {
        piece.AbsentLooks = 0;
        // Ten characters are just enough for "COMPLETING", the longer of the two states tested.
        const std::string state = text.substr(at + piece.Task.size() + 1, 10);
        piece.Computing = state.starts_with("RUNNING") || state.starts_with("COMPLETING");
        (piece.Computing ? computing_ : waiting_) += 1;
        continue;
      }
      // A pending array lists its untouched tasks as "JOB_[3-7]".
      const std::string job = piece.Task.substr(0, piece.Task.find('_'));
      if (text.find(job + "_[") != std::string::npos) {
        ++waiting_;
        continue;
      }
      // The task ended after Running had looked for status files; the next Running takes it.
      if (RegularFileExists(PiecePath(i, ".status"))) continue;
      // The count starts again when the task is listed by itself or has been submitted anew.
      if (++piece.AbsentLooks >= LooksBeforeLost) Lost(i);
      // The run is over at the first piece given up, so no further scontrol or sbatch is spent on
      // the others.
      if (failed_) return;
    }
    return;
  }
  if (now - lastLookAt_ < QueueLookMilliseconds) return;
  const std::string& dir = directory_.Path();
  ChildRequest request{{commands_.Squeue, "--noheader", "--array", "--name=" + dir.substr(dir.rfind('/') + 1),
                        "--format=%i %T"},
                       dir, listing};
  StartFault fault;
  std::string error;
  if (Processes().Start(request, queueChild_, fault, error)) {
    queueLooking_ = true;
  } else {
    // A squeue that did not start is tried again after the usual interval, not on the next call.
    lastLookAt_ = now;
  }
}

// Status files come first because they prove an end; the queue is asked about pieces without one.
// The first failure stops the collecting and cancels the remaining jobs.
bool SlurmPieceRunner::Running() {
  if (cancelled_ || pieces_.empty()) return false;
  for (size_t i = 0; i < pieces_.size() && !failed_; ++i) {
    if (!pieces_[i].Ended && RegularFileExists(PiecePath(i, ".status"))) TakeEnded(i);
  }
  if (!failed_ && endedCount_ < static_cast<int>(pieces_.size())) LookAtQueue();
  if (failed_) {
    EndJobs();
    return false;
  }
  return endedCount_ < static_cast<int>(pieces_.size());
}

// The waiting and computing figures date from the last good look at the queue, while the
// computations are read from the output files now.
PieceProgress SlurmPieceRunner::Progress() {
  PieceProgress progress;
  progress.PiecesDone = endedCount_;
  progress.Waiting = waiting_;
  progress.Computing = computing_;
  for (size_t i = 0; i < pieces_.size(); ++i) {
    Piece& piece = pieces_[i];
    if (piece.Ended) {
      progress.Computations += static_cast<int>(done_[i].Results.Computations.size());
    } else if (piece.Output) {
      // Bounded per call, so that a large output does not hold up the caller; the rest follows on
      // later calls or in TakeEnded.
      piece.Output->ReadAppended(OutputBytesPerLook, [&](std::string_view text) { piece.Reader.Add(text); });
      progress.Computations += piece.Reader.InputTables();
    }
  }
  return progress;
}

void SlurmPieceRunner::EndJobs() {
  // A look still under way writes the same queue.txt that is used below, so it is ended first.
  if (queueLooking_) {
    Processes().Cancel(queueChild_);
    queueLooking_ = false;
  }
  // Nothing was submitted, or the jobs were already dealt with and jobs_ cleared, as after Cancel.
  if (jobs_.empty() || directory_.Path().empty()) return;
  std::vector<std::string> arguments{commands_.Scancel};
  arguments.insert(arguments.end(), jobs_.begin(), jobs_.end());
  RunCommand(arguments, directory_.Path() + "/scancel.txt");
  // Wait (briefly) until the queue no longer lists them, so that no task
  // starts on a job directory that is about to go.
  const std::string& dir = directory_.Path();
  // At most 20 looks with pauses of 250 ms, so 5 s of pauses besides the time squeue takes.
  for (int look = 0; look < 20; ++look) {
    CommandOutcome listed = RunCommand(
        {commands_.Squeue, "--noheader", "--array", "--name=" + dir.substr(dir.rfind('/') + 1), "--format=%i"},
        dir + "/queue.txt");
    // An empty listing means that the tasks are gone; a failing squeue cannot tell, so waiting
    // longer would gain nothing.
    if (listed.ExitCode != 0 || LastLine(listed.Output).empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  KeepJobsForSignals(commands_.Scancel, {});
}

// The jobs end before their directory is removed. Clearing jobs_ keeps a following Finish or the
// destructor from cancelling them again.
void SlurmPieceRunner::Cancel() {
  EndJobs();
  jobs_.clear();
  cancelled_ = true;
  directory_.Remove();
}

std::vector<DeckComputation> SlurmPieceRunner::Finish() {
  // Pieces are still open after a failure or when the caller stops early; after a full run there
  // is nothing to cancel.
  if (endedCount_ < static_cast<int>(pieces_.size())) EndJobs();
  jobs_.clear();
  KeepJobsForSignals(commands_.Scancel, {});
  // The outcomes are in memory by now, so the decks, outputs and status files can go.
  directory_.Remove();
  // After a cancel the pieces that had computed are reported as cancelled too, as in
  // LocalPieceRunner.
  if (cancelled_) done_.assign(done_.size(), CancelledComputation());
  for (size_t i = 0; i < pieces_.size(); ++i) {
    if (!pieces_[i].Ended && done_[i].Fault == RunFault::None) done_[i] = CancelledComputation();
  }
  pieces_.clear();
  std::vector<DeckComputation> outcomes = std::move(done_);
  done_.clear();
  return outcomes;
}
