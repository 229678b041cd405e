// The options of the command line, one row each: the parser finds an
// argument's row by its name and hands it to the path it belongs to, and
// --help is written from the rows. A new option is one row here (and its
// value read by its path's parser).
#pragma once

#include <span>
#include <string>

// Who reads an option: the shell itself, or the parser of a path.
enum class OptionPath {
  Program,      // --help, --version, --graphics, --snapshots
  Compute,      // ParseComputeOption
  Check,        // ParseCheckOption
  Files,        // ParseBatchOption: --import, --deck, --count, --picture and theirs
  CheckOrDeck,  // --frequency: with --check when there is one, else with --deck
};

struct CommandLineOption {
  const char* Name;   // "--compute"
  const char* Value;  // the value as the help writes it ("DECK.nec"); "" for none
  OptionPath Path;
  // The help's lines for the option, '\n' between them; "" for an option
  // shown only in the line of the path it goes with.
  const char* Help;
  // The help's first column when it shows more than the option: the
  // options a path takes together.
  const char* Synopsis = nullptr;
};

std::span<const CommandLineOption> CommandLineOptions();
// The row of the option `name` ("--compute"), or nullptr.
const CommandLineOption* FindCommandLineOption(const std::string& name);
// The --help text, written from the rows.
std::string OptionsHelpText();
