/*
 * Converts the place where pieces compute between its setting text, its wording for screens and
 * the runner that does the work. ReadClusterPlace and ClusterPlaceText are inverses for accepted
 * texts.
 */
#include "compute/cluster_place.h"

#include <cctype>

#include "compute/slurm_runner.h"

bool ReadClusterPlace(const std::string& text, ClusterPlace& place) {
  if (text == "local") {
    place.Slurm = false;
    place.Partition.clear();
    return true;
  }
  if (text != "slurm" && !text.starts_with("slurm:")) return false;
  const std::string partition = text.size() > 6 ? text.substr(6) : "";
  // A size of 6 is "slurm:" with no name after it, which is refused; plain "slurm" means the
  // default partition. `place` is untouched on any refusal.
  if (text.size() == 6 || partition.size() > 64) return false;
  for (unsigned char c : partition) {
    if (!std::isalnum(c) && c != '_' && c != '-' && c != '.') return false;
  }
  place.Slurm = true;
  place.Partition = partition;
  return true;
}

std::string ClusterPlaceText(const ClusterPlace& place) {
  if (!place.Slurm) return "local";
  return place.Partition.empty() ? "slurm" : "slurm:" + place.Partition;
}

std::string ClusterPlaceWords(const ClusterPlace& place) {
  if (!place.Slurm) return "this machine";
  return place.Partition.empty() ? "Slurm (default partition)" : "Slurm (partition " + place.Partition + ")";
}

std::unique_ptr<PieceRunner> MakePieceRunner(const ClusterPlace& place, int workers,
                                             long long availableBytes) {
  if (place.Slurm) return std::make_unique<SlurmPieceRunner>(place);
  return std::make_unique<LocalPieceRunner>(workers, availableBytes);
}
