// Reads the output file of a nec2c run into a results record. A pure
// function of the text: an output with an error, or one cut short (a
// cancelled run), gives Complete = false and the reason in Error.
#pragma once

#include <string>
#include <string_view>

#include "compute/nec_results.h"

NecResults ParseNecOutput(std::string_view output);

// What the output written so far tells about the run's progress, for the
// progress screen: "reading the structure", "computing at 29.000 MHz", ...
std::string RunStageFromOutput(std::string_view output);
