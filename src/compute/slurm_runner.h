// Pieces computed as a Slurm job array: each piece's deck goes into a job
// directory on a file system the nodes share, one array task runs nec2c on
// it there, and the outputs are read back with the program's own reader,
// so that the merged results are those of the local pool. The tasks are
// followed through squeue and the status files they leave; a task that
// ends without one (cancelled, node lost, time limit) is submitted once
// more and then reported with Slurm's state and reason.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "compute/cluster_place.h"
#include "compute/nec_output_parser.h"
#include "compute/piece_runner.h"
#include "platform/growing_file.h"
#include "platform/temporary_directory.h"

// The client commands, by name in PATH (tests name others).
struct SlurmCommands {
  std::string Sbatch = "sbatch";
  std::string Squeue = "squeue";
  std::string Scancel = "scancel";
  std::string Scontrol = "scontrol";
  std::string Sinfo = "sinfo";
};

// The full path of `program` as PATH finds it ("" when it does not): a
// signal handler may only use execve.
std::string FoundInPath(const std::string& program);

class SlurmPieceRunner : public PieceRunner {
 public:
  explicit SlurmPieceRunner(ClusterPlace place, SlurmCommands commands = {});
  ~SlurmPieceRunner() override;
  // The partition's processors (asked of sinfo once), 16 when it does not say.
  int Workers() const override;
  bool Start(const std::vector<std::string>& decks, DeckComputation& failure) override;
  bool Running() override;
  PieceProgress Progress() override;
  void Cancel() override;
  std::vector<DeckComputation> Finish() override;

  // The job directory of the pieces under way ("" before Start and after
  // the end), and the array jobs submitted (tests look at them).
  const std::string& JobDirectory() const { return directory_.Path(); }
  const std::vector<std::string>& Jobs() const { return jobs_; }

 private:
  struct Piece {
    std::string Task;  // "JOB_INDEX" of its latest submission
    int Submissions = 0;
    int AbsentLooks = 0;  // queue looks since its submission that did not list it
    bool Ended = false;
    bool Computing = false;
    std::unique_ptr<GrowingFile> Output;
    NecOutputReader Reader;
  };
  bool Submit(const std::string& indices, std::string& job, std::string& problem);
  void TakeEnded(size_t index);
  void LookAtQueue();
  void Lost(size_t index);
  void EndJobs();
  std::string PiecePath(size_t index, const char* ending) const;

  ClusterPlace place_;
  SlurmCommands commands_;
  mutable int workers_ = 0;
  TemporaryDirectory directory_;
  std::vector<std::string> jobs_;
  std::vector<Piece> pieces_;
  std::vector<DeckComputation> done_;
  int endedCount_ = 0;
  bool failed_ = false;
  bool cancelled_ = false;
  // The queue look in flight: a squeue child writing into a file.
  int queueChild_ = 0;
  bool queueLooking_ = false;
  long long queueAskedAt_ = 0;
  long long lastLookAt_ = 0;
  int failedLooks_ = 0;
  int waiting_ = 0;
  int computing_ = 0;
};
