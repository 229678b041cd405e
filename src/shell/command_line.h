// The command line: --help, --version, --graphics=window|terminal,
// --snapshots=DIR, --compute=DECK.nec [--csv] [--reference=OHMS],
// --check=MODEL [--frequency=MHZ] and the paths of commands/batch_command.h.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "commands/batch_command.h"
#include "compute/compute_command.h"
#include "modelfiles/check_command.h"
#include "graphics/graphics_settings.h"

constexpr const char* VersionText = "KORVANEX 4.00A";

enum class CommandLineAction { Run, ShowHelp, ShowVersion, Refuse, Compute, Check, Batch };

struct CommandLineRequest {
  CommandLineAction Action = CommandLineAction::Run;
  std::string Problem;  // why the command line was refused
  ComputeOptions Compute;
  CheckOptions Check;
  BatchOptions Batch;  // --import, --deck, --count, --picture
};

// Reads the options (without the program name) into `settings`.
CommandLineRequest ParseCommandLine(const std::vector<std::string>& arguments,
                                    GraphicsSettings& settings);
std::string UsageText();

// Acts on the command line of main(), with the options going into
// GraphicsConfig(): true when the program is to run; otherwise the help, the
// version, the refusal (with the usage), the computed deck or the checked
// model has been printed and `status` holds the exit status (0, 1 for a deck
// that could not be computed or a model with an error, 2 for a refused
// command line or a model that cannot be read).
bool HandleCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                       int& status);
