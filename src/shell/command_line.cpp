#include "shell/command_line.h"

#include <algorithm>

#include "model/store.h"
#include "platform/files.h"
#include "platform/framebuffer_png.h"
#include "platform/temporary_directory.h"
#include "shell/configuration.h"

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Without --reference the impedance remembered in the configuration file.
ComputeOptions ComputeDefaults(ComputeOptions options) {
  if (options.ReferenceGiven) return options;
  Shell.ProgramDirectory = DirectoryOf(ProgramPath());
  ReadConfiguration();
  options.ReferenceOhms = Shell.ReferenceOhms;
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

}  // namespace

CommandLineRequest ParseCommandLine(const std::vector<std::string>& arguments,
                                    GraphicsSettings& settings) {
  CommandLineRequest request;
  // --frequency goes with --check when there is one, else with --deck.
  const bool checking = std::any_of(arguments.begin(), arguments.end(), [](const std::string& a) {
    return StartsWith(a, "--check=");
  });
  for (const std::string& argument : arguments) {
    if (argument == "--help") {
      request.Action = CommandLineAction::ShowHelp;
      return request;
    }
    if (argument == "--version") {
      request.Action = CommandLineAction::ShowVersion;
      return request;
    }
    if (argument == "--graphics=window") {
      settings.Presenter = PresenterChoice::Window;
    } else if (argument == "--graphics=terminal") {
      settings.Presenter = PresenterChoice::Terminal;
    } else if (argument == "--graphics=line-art" || argument == "--graphics=symbols") {
      settings.Presenter = PresenterChoice::Terminal;
      settings.TerminalPicture =
          argument == "--graphics=symbols" ? TerminalPictureChoice::Symbols : TerminalPictureChoice::LineArt;
    } else if (StartsWith(argument, "--graphics=")) {
      return {CommandLineAction::Refuse, "--graphics takes window, terminal, line-art or symbols, not \"" +
                                             argument.substr(11) + "\"."};
    } else if (StartsWith(argument, "--snapshots=") && argument.size() > 12) {
      settings.SnapshotDirectory = argument.substr(12);
    } else if (argument == "--snapshots=") {
      return {CommandLineAction::Refuse, "--snapshots needs a directory."};
    } else if (std::string problem;
               ParseComputeOption(argument, request.Compute, problem) ||
               (checking && ParseCheckOption(argument, request.Check, problem)) ||
               ParseBatchOption(argument, request.Batch, problem) ||
               ParseCheckOption(argument, request.Check, problem)) {
      if (!problem.empty()) return {CommandLineAction::Refuse, problem};
    } else {
      return {CommandLineAction::Refuse, "unknown option \"" + argument + "\"."};
    }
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
  if (request.Batch.Path != BatchPath::None) {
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
         "\n"
         "  --graphics=window    show graphics in a window of its own\n"
         "  --graphics=terminal  show graphics in the terminal itself: kitty or sixel\n"
         "                       images where the terminal has them (also through tmux),\n"
         "                       else line art in braille dots\n"
         "                       (default: a window when a display is reachable)\n"
         "  --graphics=line-art  the terminal, always in braille line art\n"
         "  --graphics=symbols   the terminal in block symbols, for fonts without braille\n"
         "  --snapshots=DIR      also write every graphics picture shown into DIR as PNG\n"
         "                       (DIR must exist and be writable)\n"
         "  --compute=DECK.nec   compute the deck with nec2c and print the results\n"
         "  --csv                with --compute: one CSV row per frequency and source\n"
         "  --reference=OHMS     with --compute: the reference impedance of the VSWR\n"
         "  --sweep=F1,F2,N      with --compute: R, X, VSWR at N steps from F1 to F2 MHz\n"
         "  --check=MODEL        check MODEL.he against NEC's modelling rules and print\n"
         "                       the findings; exit 1 when one is an error\n"
         "  --frequency=MHZ      with --check: also check the segments against the\n"
         "                       wavelength at MHZ (may be given more than once);\n"
         "                       with --deck: the frequency of the deck\n"
         "  --import=DECK.nec --output=MODEL [--length=METRES]\n"
         "                       read the deck's geometry into MODEL.he and MODEL.seg\n"
         "                       (nominal segment length: the deck's median, or METRES)\n"
         "  --deck=MODEL --output=DECK.nec --frequency=MHZ --source=E:S[:RE[,IM]]...\n"
         "     [--ground=none|connected|isolated] [--commas] [--comment=TEXT]\n"
         "                       write the deck the NEC file dialog writes for these\n"
         "                       answers: one radiation pattern, the two default cuts\n"
         "  --optimize=MODEL --output=MODEL2 --frequency=MHZ --source=E:S... --vary=VARY...\n"
         "     --goal=GOAL... [--method=local|global] [--evaluations=N] [--seed=N]\n"
         "                       vary the model (the deck as --deck writes it) until the\n"
         "                       goals are met and write it as MODEL2; exit 0 when every\n"
         "                       goal is met, 1 when not\n"
         "                       VARY: length:E:MIN,MAX, node:N:x|y|z:MIN,MAX,\n"
         "                         spacing:E1-E2:x|y|z:MIN,MAX, radius:E:MIN,MAX,\n"
         "                         load:I:R|L|C:MIN,MAX, line:I:MIN,MAX\n"
         "                       GOAL: vswr:F1,F2,N:T, impedance:F:R,X, resonance:F,\n"
         "                         gain:F:THETA,PHI, fb:F:D, efficiency:F:PERCENT [@WEIGHT]\n"
         "  --count=MODEL        print the model's total number of segments\n"
         "  --picture=MODEL --output=FILE.png [--view=AZIMUTH,ELEVATION|x|y|z|X|Y|Z]\n"
         "                       write the first picture of \"View model.\" (or the view)\n"
         "                       MODEL: the .he file or its path without extension\n"
         "  --help               show this help and exit\n"
         "  --version            show the version and exit\n";
}

bool HandleCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                       int& status) {
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  CommandLineRequest request = ParseCommandLine(arguments, GraphicsConfig());
  status = 0;
  switch (request.Action) {
    case CommandLineAction::Run: {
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
      if (request.Batch.Path == BatchPath::Optimize) RemoveTemporaryDirectoriesOnEndingSignals();
      status = RunBatchCommand(BatchDefaults(request.Batch), out, err);
      return false;
    case CommandLineAction::Check:
      status = RunCheckCommand(request.Check, out, err);
      return false;
  }
  return false;
}
