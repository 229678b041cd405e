// Reads the output file of a nec2c run into a results record. The reader
// takes the output as it is written, in parts of any size (a line may be
// split between two), and keeps only the record, never the text: an output
// of any size needs no more memory than its results. An output with an
// error, or one cut short (a cancelled run), gives Complete = false and the
// reason in Error.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "compute/nec_results.h"

class NecOutputReader {
 public:
  NecOutputReader();
  ~NecOutputReader();
  NecOutputReader(NecOutputReader&&) noexcept;
  NecOutputReader& operator=(NecOutputReader&&) noexcept;

  // Reads the next part of the output.
  void Add(std::string_view text);
  // The record of everything added; the reader is spent afterwards.
  NecResults Finish();

  // What the lines read so far tell about the run's progress, for the
  // progress screen: "reading the structure", "computing at 29.000 MHz", ...
  std::string Stage() const;
  // The structure's segments once nec2c has told them; -1 before.
  long long SegmentsUsed() const;
  // The tables of antenna input parameters read so far: one per frequency
  // and excitation computed.
  int InputTables() const;

 private:
  class Lines;
  std::unique_ptr<Lines> lines_;
};

// The whole output at once.
NecResults ParseNecOutput(std::string_view output);
// The stage of a run from the output written so far (NecOutputReader::Stage).
std::string RunStageFromOutput(std::string_view output);
