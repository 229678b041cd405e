// Arbitrary text as nec2c's output file: the reader must never crash, and
// a record it calls complete has its run's closing line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "compute/nec_output_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view output(reinterpret_cast<const char*>(data), size);
  NecResults results = ParseNecOutput(output);
  if (results.Complete && (output.find("TOTAL RUN TIME") == std::string_view::npos ||
                           !results.Error.empty())) {
    std::abort();
  }
  RunStageFromOutput(output);
  return 0;
}
