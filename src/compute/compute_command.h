// `--compute=DECK.nec [--csv] [--reference=OHMS] [--sweep=F1,F2,N [--touchstone=FILE]]
// [--timeout=SECONDS]`: a deck computed from
// the command line, the results on standard output, errors on standard
// error; no terminal mode is touched.
#pragma once

#include <ostream>
#include <string>

#include "compute/cluster_place.h"
#include "compute/sweep.h"

struct ComputeOptions {
  std::string DeckPath;  // empty: no computation asked for
  bool Csv = false;
  bool ReferenceGiven = false;
  long double ReferenceOhms = 50.0L;
  bool SweepGiven = false;  // the deck swept from F1 to F2 MHz in N steps
  SweepRequest Sweep;
  std::string TouchstonePath;  // with a sweep: its Touchstone file, "" for none
  // With a sweep: where its pieces compute (--cluster, --cluster-dir); the
  // shell fills the job directory's default.
  ClusterPlace Cluster;
  bool ClusterGiven = false;
  long double TimeoutSeconds = 0;  // 0: nec2c may take as long as it takes
};

// True when `argument` is one of the options above; a malformed one sets
// `problem` to the reason.
bool ParseComputeOption(const std::string& argument, ComputeOptions& options,
                        std::string& problem);
// Why the options do not go together ("" when they do).
std::string ComputeOptionsProblem(const ComputeOptions& options);
// Computes the deck; the exit status: 0, or 1 when it could not be read or
// computed.
int RunComputeCommand(const ComputeOptions& options, std::ostream& out, std::ostream& err);
// "F1,F2,N" as a sweep request: true when it is well formed and sweepable.
bool ReadSweepRequest(const std::string& text, SweepRequest& request, std::string& problem);
// The reference impedance as a text ("50", "75.5"), and back: true for a
// number in 0.001 .. 1E6 ohms.
bool ReadReferenceOhms(const std::string& text, long double& ohms);
