// The scheduling overhead of a piece on Slurm against the local pool on the
// same machine, in the same run: a private one-node cluster computes the
// same small pieces (one step of a dipole each) as the local pool does, and
// the difference of the two times over the pieces is what the cluster adds
// per piece (submission, scheduling, the task's start, the status file).
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "compute/slurm_runner.h"
#include "compute/sweep.h"
#include "tests/support/slurm_cluster.h"

namespace {

const char* const Dipole =
    "CM dipole\nCE\nGW 1 21 0 -2.5 10 0 2.5 10 0.001\nGE 0\nEX 0 1 11 0 1 0\nFR 0 1 0 0 28 0\nXQ\nEN\n";

double RunPieces(PieceRunner& runner, const std::vector<std::string>& decks, bool& computed) {
  const auto start = std::chrono::steady_clock::now();
  DeckComputation failure;
  computed = runner.Start(decks, failure);
  while (computed && runner.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  for (const DeckComputation& piece : runner.Finish()) computed = computed && piece.Fault == RunFault::None;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SlurmOverheadPerPiece(benchmark::State& state) {
  SlurmCluster cluster;
  if (!cluster.Started()) {
    state.SkipWithError(("the private Slurm did not start: " + cluster.Problem()).c_str());
    return;
  }
  const int pieces = 16;
  std::vector<std::string> decks;
  for (const SweepPiece& piece : SplitSweep(Dipole, {26, 30, pieces}, pieces)) decks.push_back(piece.Deck);
  ClusterPlace place;
  place.Slurm = true;
  place.JobDirectory = cluster.JobDirectory();
  double local = 0, slurm = 0;
  for (auto _ : state) {
    bool fine = false;
    LocalPieceRunner here(4, -1);
    local = RunPieces(here, decks, fine);
    SlurmPieceRunner there(place);
    bool fineThere = false;
    slurm = RunPieces(there, decks, fineThere);
    if (!fine || !fineThere) {
      state.SkipWithError("a piece was not computed");
      return;
    }
  }
  state.counters["pieces"] = pieces;
  state.counters["local_pool_s"] = local;
  state.counters["slurm_s"] = slurm;
  state.counters["overhead_per_piece_ms"] = 1000 * (slurm - local) / pieces;
}
BENCHMARK(BM_SlurmOverheadPerPiece)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
