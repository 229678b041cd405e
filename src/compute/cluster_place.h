// Where the pieces of a sweep (and an optimiser's evaluations) compute: on
// this machine's pool of nec2c runs, or as job arrays of a Slurm cluster.
// The setting is a text ("local", "slurm", "slurm:PARTITION") kept as the
// configuration file's sixth line and given by --cluster.
#pragma once

#include <memory>
#include <string>

#include "compute/piece_runner.h"

struct ClusterPlace {
  bool Slurm = false;
  std::string Partition;     // "" for the cluster's default partition
  std::string JobDirectory;  // a directory the cluster's nodes share
};

// "local", "slurm" or "slurm:PARTITION" (a partition name is letters,
// digits and "_-."): true with `place` filled; the job directory is left.
bool ReadClusterPlace(const std::string& text, ClusterPlace& place);
std::string ClusterPlaceText(const ClusterPlace& place);
// "this machine" or "Slurm (partition P)" for the screens.
std::string ClusterPlaceWords(const ClusterPlace& place);

// Whether Slurm's client is installed and set up here (sbatch in PATH, and
// SLURM_CONF or /etc/slurm/slurm.conf naming a cluster).
bool SlurmClientConfigured();

// The runner for `place`: the local pool (`workers` at once, 0: one per
// core, within `availableBytes`) or the cluster's job arrays.
std::unique_ptr<PieceRunner> MakePieceRunner(const ClusterPlace& place, int workers,
                                             long long availableBytes);
