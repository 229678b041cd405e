/*
 * Turns the program's arguments into one request and carries it out. ParseCommandLine sorts each
 * argument by its row in the option table: graphics options go straight into the caller's
 * settings, the others into the compute, check or batch part of the request, and combinations are
 * judged only once all of them are read. HandleCommandLine then runs the one action chosen, or
 * returns true so that its caller goes on. The configuration file is read late, by the two
 * defaults functions, and its values reach the commands partly through the shared Shell state.
 */
#include "shell/command_line.h"

#include <algorithm>

#include "model/store.h"
#include "platform/control_characters.h"
#include "platform/files.h"
#include "graphics/framebuffer_png.h"
#include "platform/temporary_directory.h"
#include "shell/command_line_options.h"
#include "shell/configuration.h"
#include "shell/configuration_place.h"

namespace {

// The graphics options; the problem, "" when there is none.
std::string ParseGraphicsOption(const std::string& argument, GraphicsSettings& settings) {
  if (argument == "--graphics=window") {
    settings.Presenter = PresenterChoice::Window;
  } else if (argument == "--graphics=terminal") {
    settings.Presenter = PresenterChoice::Terminal;
  } else if (argument == "--graphics=line-art" || argument == "--graphics=symbols") {
    // Either picture choice implies the terminal. Plain --graphics=terminal leaves TerminalPicture
    // alone, so a picture chosen by an earlier argument stays.
    settings.Presenter = PresenterChoice::Terminal;
    settings.TerminalPicture =
        argument == "--graphics=symbols" ? TerminalPictureChoice::Symbols : TerminalPictureChoice::LineArt;
  } else if (argument.starts_with("--graphics=")) {
    return "--graphics takes window, terminal, line-art or symbols, not \"" + argument.substr(11) + "\".";
  } else if (argument == "--snapshots=") {
    // Refused here because an empty SnapshotDirectory means no snapshots to HandleCommandLine,
    // which would drop the request silently.
    return "--snapshots needs a directory.";
  } else {
    // Whatever is left is taken to be --snapshots=DIR, whose prefix is 12 characters:
    // --snapshots=shots gives "shots". Another option sent to this function needs its own branch
    // above.
    settings.SnapshotDirectory = argument.substr(12);
  }
  return "";
}

// Without --reference the impedance remembered in the configuration file.
// Without --cluster the place kept there, and without --cluster-dir the
// user's cache folder.
ComputeOptions ComputeDefaults(ComputeOptions options) {
  // Filled before the early return, so the job directory is set even when the configuration file
  // is not read.
  if (options.Cluster.JobDirectory.empty()) options.Cluster.JobDirectory = DefaultClusterJobDirectory();
  // With both given, nothing from the configuration file is needed and it is not read. With one
  // given, the file is read but replaces only the other.
  if (options.ReferenceGiven && options.ClusterGiven) return options;
  Shell.ProgramDirectory = DirectoryOf(ProgramPath());
  ReadConfiguration();
  if (!options.ReferenceGiven) options.ReferenceOhms = Shell.ReferenceOhms;
  if (!options.ClusterGiven) ReadClusterPlace(Shell.PiecesRunOn, options.Cluster);
  return options;
}

// A picture is drawn with the fonts of the configured graphics directory,
// as the program draws it.
// --optimize computes VSWR against the reference impedance remembered there.
BatchOptions BatchDefaults(BatchOptions options) {
  if (options.Path != BatchPath::Picture && options.Path != BatchPath::Optimize) return options;
  Shell.ProgramDirectory = DirectoryOf(ProgramPath());
  ReadConfiguration();
  return options;
}

// The options that name a file or directory: a name with a control
// character would break the deck cards or the listings it goes into.
constexpr const char* PathOptions[] = {"--compute=", "--check=",  "--import=",    "--deck=",   "--count=",
                                       "--picture=", "--output=", "--snapshots=", "--optimize="};

// Gives the problem, or "" when there is none. The name ends at the first '=', so a bad
// --deck=NAME is reported as --deck followed by NAME with its control characters made visible.
std::string ControlCharactersProblem(const std::string& argument) {
  for (const char* option : PathOptions) {
    if (argument.starts_with(option) && HoldsControlCharacters(argument)) {
      const std::string name = argument.substr(0, argument.find('='));
      return name + ": \"" + VisibleControlCharacters(argument.substr(name.size() + 1)) +
             "\" holds control characters, which no file name here may hold.";
    }
  }
  return "";
}

}  // namespace

// Expects the arguments without the program name. The first problem found ends the parse with
// Refuse, and settings may by then hold graphics options read before it.
CommandLineRequest ParseCommandLine(const std::vector<std::string>& arguments,
                                    GraphicsSettings& settings) {
  CommandLineRequest request;
  // --frequency goes with --check when there is one, else with --deck.
  const bool checking = std::any_of(arguments.begin(), arguments.end(), [](const std::string& a) {
    return a.starts_with("--check=");
  });
  for (const std::string& argument : arguments) {
    if (std::string problem = ControlCharactersProblem(argument); !problem.empty()) {
      return {CommandLineAction::Refuse, problem};
    }
    const size_t equals = argument.find('=');
    const CommandLineOption* option = FindCommandLineOption(argument.substr(0, equals));
    // An option takes a value exactly when its row shows one.
    if (option == nullptr || (*option->Value != '\0') != (equals != std::string::npos)) {
      return {CommandLineAction::Refuse, "unknown option \"" + argument + "\"."};
    }
    std::string problem;
    switch (option->Path) {
      case OptionPath::Program:
        if (argument == "--help") {
          // Returns at once: arguments after --help are not looked at, but a bad one before it has
          // already been refused.
          request.Action = CommandLineAction::ShowHelp;
          return request;
        }
        if (argument == "--version") {
          request.Action = CommandLineAction::ShowVersion;
          return request;
        }
        problem = ParseGraphicsOption(argument, settings);
        break;
      case OptionPath::Compute:
        ParseComputeOption(argument, request.Compute, problem);
        break;
      case OptionPath::Check:
        ParseCheckOption(argument, request.Check, problem);
        break;
      case OptionPath::CheckOrDeck:
        if (checking) {
          ParseCheckOption(argument, request.Check, problem);
        } else {
          ParseBatchOption(argument, request.Batch, problem);
        }
        break;
      case OptionPath::Files:
        ParseBatchOption(argument, request.Batch, problem);
        break;
    }
    if (!problem.empty()) return {CommandLineAction::Refuse, problem};
  }
  if (std::string problem = ComputeOptionsProblem(request.Compute); !problem.empty()) {
    return {CommandLineAction::Refuse, problem};
  }
  if (std::string problem = CheckOptionsProblem(request.Check); !problem.empty()) {
    return {CommandLineAction::Refuse, problem};
  }
  if (!request.Compute.DeckPath.empty() && !request.Check.ModelPath.empty()) {
    return {CommandLineAction::Refuse, "--compute and --check go one at a time."};
  }
  if (!request.Compute.DeckPath.empty()) request.Action = CommandLineAction::Compute;
  if (!request.Check.ModelPath.empty()) request.Action = CommandLineAction::Check;
  if (std::string problem = BatchOptionsProblem(request.Batch); !problem.empty()) {
    return {CommandLineAction::Refuse, problem};
  }
  // Waits until all arguments are read, since --sweep may follow --cluster. The default job
  // directory is filled in only by ComputeDefaults, later, so a directory set here came from the
  // command line.
  if ((request.Compute.ClusterGiven || !request.Compute.Cluster.JobDirectory.empty()) &&
      !request.Compute.SweepGiven && request.Batch.Path != BatchPath::Optimize) {
    return {CommandLineAction::Refuse, "--cluster and --cluster-dir go with --sweep=F1,F2,N or --optimize."};
  }
  if (request.Batch.Path != BatchPath::None) {
    // Run still stands for no action chosen; anything else was set by --compute or --check above.
    if (request.Action != CommandLineAction::Run) {
      return {CommandLineAction::Refuse, "--compute, --check and the paths on model files go one at a time."};
    }
    request.Action = CommandLineAction::Batch;
  }
  return request;
}

std::string UsageText() {
  return "Usage: korvanex [OPTION]...\n"
         "Builds wire models of antennas and writes them out as NEC-2 input decks.\n"
         "\n" +
         OptionsHelpText();
}

// True means the caller goes on to run the program; false means the command line has been dealt
// with and status is the exit code, 2 for a refusal.
bool HandleCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                       int& status) {
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  CommandLineRequest request = ParseCommandLine(arguments, GraphicsConfig());
  status = 0;
  switch (request.Action) {
    case CommandLineAction::Run: {
      // Reads back the settings that ParseCommandLine has just filled. The directory is tested
      // only on this path, before the program starts.
      const std::string& shots = GraphicsConfig().SnapshotDirectory;
      std::string problem = shots.empty() ? "" : SnapshotDirectoryProblem(shots);
      if (problem.empty()) return true;
      err << "korvanex: snapshots cannot be written into \"" << shots << "\": " << problem << ".\n";
      status = 2;
      return false;
    }
    case CommandLineAction::ShowHelp:
      out << UsageText();
      return false;
    case CommandLineAction::ShowVersion:
      out << VersionText << "\n";
      return false;
    case CommandLineAction::Refuse:
      err << "korvanex: " << request.Problem << "\n" << UsageText();
      status = 2;
      return false;
    case CommandLineAction::Compute:
      RemoveTemporaryDirectoriesOnEndingSignals();
      status = RunComputeCommand(ComputeDefaults(request.Compute), out, err);
      return false;
    case CommandLineAction::Batch:
      if (request.Batch.Path == BatchPath::Optimize) {
        RemoveTemporaryDirectoriesOnEndingSignals();
        // The evaluations compute where --cluster says, else where the
        // configuration file does.
        const ComputeOptions cluster = ComputeDefaults(request.Compute);
        BatchOptions batch = BatchDefaults(request.Batch);
        // Must follow BatchDefaults, which reads the configuration file into Shell again and could
        // put the file's place back over the one given by --cluster. RunBatchCommand is not passed
        // the cluster options, so Shell carries them.
        Shell.PiecesRunOn = ClusterPlaceText(cluster.Cluster);
        Shell.ClusterDirectory = cluster.Cluster.JobDirectory;
        status = RunBatchCommand(batch, out, err);
      } else {
        status = RunBatchCommand(BatchDefaults(request.Batch), out, err);
      }
      return false;
    case CommandLineAction::Check:
      status = RunCheckCommand(request.Check, out, err);
      return false;
  }
  return false;
}
