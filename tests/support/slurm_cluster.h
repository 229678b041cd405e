// A private one-node Slurm for the tests: munged, slurmctld and slurmd
// started in a temporary directory with a generated slurm.conf on free
// ports, the client commands pointed at it through SLURM_CONF for as long
// as the object lives. The destructor cancels every job, stops the daemons
// (and anything they left running), and removes the directory.
#pragma once

#include <string>
#include <vector>

class SlurmCluster {
 public:
  SlurmCluster();
  ~SlurmCluster();
  SlurmCluster(const SlurmCluster&) = delete;
  SlurmCluster& operator=(const SlurmCluster&) = delete;

  // False, with the reason, when the cluster could not be started.
  bool Started() const { return started_; }
  const std::string& Problem() const { return problem_; }
  // A job directory inside the cluster's directory.
  std::string JobDirectory() const { return directory_ + "/jobs"; }
  const std::string& Directory() const { return directory_; }
  // Runs a client command (scancel, squeue, ...) to its end; its exit
  // status, its output and errors in `output`.
  int Run(const std::vector<std::string>& arguments, std::string& output) const;
  // Every task in the queue, one "JOB_INDEX STATE" a line.
  std::string Queue() const;

 private:
  bool Start();
  bool WaitForIdleNode();
  void Stop();
  std::string directory_;
  std::string oldConf_;
  bool hadConf_ = false;
  bool started_ = false;
  std::string problem_;
  std::vector<int> daemons_;
};
