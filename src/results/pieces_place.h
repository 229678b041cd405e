// Where the run's sweep pieces and optimiser evaluations compute, as the
// shell's setting says (Shell.PiecesRunOn, Shell.ClusterDirectory): the
// runner the progress screens and the optimiser hand their pieces to, and
// the question that changes the setting.
#pragma once

#include <memory>

#include "compute/cluster_place.h"
#include "compute/piece_runner.h"

ClusterPlace PlaceOfTheSetting();
// The local pool (one run per core within `availableBytes`) or the
// cluster's job arrays.
std::unique_ptr<PieceRunner> RunnerOfTheSetting(long long availableBytes);
// On the prompt row: "Compute the pieces on this machine (L) or on the
// Slurm cluster (S)", asked only where a Slurm client is set up or the
// setting already names the cluster; the answer is kept as the setting.
void AskWherePiecesRun();
