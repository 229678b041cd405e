/*
 * Turns the shell's stored text and cluster directory into a ClusterPlace, builds a piece runner
 * from it, and writes the user's answer back as text, so that the next runner follows the new
 * choice.
 */
#include "results/pieces_place.h"

#include "console/prompts.h"
#include "console/screen.h"
#include "model/store.h"
#include "platform/temporary_directory.h"
#include "results/screen_rows.h"
#include "terminal/console.h"

namespace {
constexpr int PromptRow = 23;
}  // namespace

ClusterPlace PlaceOfTheSetting() {
  ClusterPlace place;
  ReadClusterPlace(Shell.PiecesRunOn, place);
  place.JobDirectory = Shell.ClusterDirectory;
  return place;
}

std::unique_ptr<PieceRunner> RunnerOfTheSetting(long long availableBytes) {
  return MakePieceRunner(PlaceOfTheSetting(), 0, availableBytes);
}

void AskWherePiecesRun() {
  ClusterPlace place = PlaceOfTheSetting();
  if (!place.Slurm && !SlurmClientConfigured()) return;
  TextRow(PromptRow, Yellow, "");
  ConGotoXY(1, PromptRow);
  ConTextColour(Yellow);
  ConWrite("Compute the pieces on this machine (L) or on the Slurm cluster (S)");
  const char key = AskKey(place.Slurm ? "SL" : "LS");
  // S while Slurm is already set changes nothing, so a partition named in the setting is kept.
  if (key == 'S' && !place.Slurm) {
    place.Slurm = true;
  } else if (key == 'L') {
    place.Slurm = false;
    place.Partition.clear();
  }
  Shell.PiecesRunOn = ClusterPlaceText(place);
}

