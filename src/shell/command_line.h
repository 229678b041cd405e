// The command line: --help, --version, --graphics=window|terminal,
// --snapshots=DIR and --compute=DECK.nec [--csv] [--reference=OHMS].
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "compute/compute_command.h"
#include "platform/graphics_settings.h"

constexpr const char* VersionText = "KORVANEX 4.00A";

enum class CommandLineAction { Run, ShowHelp, ShowVersion, Refuse, Compute };

struct CommandLineRequest {
  CommandLineAction Action = CommandLineAction::Run;
  std::string Problem;  // why the command line was refused
  ComputeOptions Compute;
};

// Reads the options (without the program name) into `settings`.
CommandLineRequest ParseCommandLine(const std::vector<std::string>& arguments,
                                    GraphicsSettings& settings);
std::string UsageText();

// Acts on the command line of main(), with the options going into
// GraphicsConfig(): true when the program is to run; otherwise the help, the
// version, the refusal (with the usage) or the computed deck has been printed
// and `status` holds the exit status (0, 1 for a deck that could not be
// computed, 2 for a refused command line).
bool HandleCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                       int& status);
