#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/console_fixture.h"

namespace {

TEST(CommandLine, OptionsSetTheGraphicsOrRefuse) {
  struct Case {
    std::vector<std::string> Arguments;
    CommandLineAction Action;
    PresenterChoice Presenter;
    std::string Snapshots;
  } cases[] = {
      {{}, CommandLineAction::Run, PresenterChoice::Automatic, ""},
      {{"--graphics=window"}, CommandLineAction::Run, PresenterChoice::Window, ""},
      {{"--graphics=terminal"}, CommandLineAction::Run, PresenterChoice::Terminal, ""},
      {{"--snapshots=/tmp/shots", "--graphics=terminal"}, CommandLineAction::Run,
       PresenterChoice::Terminal, "/tmp/shots"},
      {{"--graphics=terminal", "--graphics=window"}, CommandLineAction::Run,
       PresenterChoice::Window, ""},
      {{"--help"}, CommandLineAction::ShowHelp, PresenterChoice::Automatic, ""},
      {{"--version", "--bogus"}, CommandLineAction::ShowVersion, PresenterChoice::Automatic, ""},
      {{"--bogus", "--version"}, CommandLineAction::Refuse, PresenterChoice::Automatic, ""},
      {{"--graphics=screen"}, CommandLineAction::Refuse, PresenterChoice::Automatic, ""},
      {{"--graphics"}, CommandLineAction::Refuse, PresenterChoice::Automatic, ""},
      {{"--snapshots="}, CommandLineAction::Refuse, PresenterChoice::Automatic, ""},
      {{"model.he"}, CommandLineAction::Refuse, PresenterChoice::Automatic, ""},
      {{"-h"}, CommandLineAction::Refuse, PresenterChoice::Automatic, ""},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.Arguments) shown += a + " ";
    GraphicsSettings settings;
    CommandLineRequest request = ParseCommandLine(c.Arguments, settings);
    EXPECT_EQ(request.Action, c.Action) << shown;
    EXPECT_EQ(request.Problem.empty(), c.Action != CommandLineAction::Refuse) << shown;
    if (c.Action == CommandLineAction::Run) {
      EXPECT_EQ(settings.Presenter, c.Presenter) << shown;
      EXPECT_EQ(settings.SnapshotDirectory, c.Snapshots) << shown;
    }
  }
}

TEST(CommandLine, HelpVersionAndRefusalPrintAndGiveTheStatus) {
  struct Case {
    std::vector<const char*> Argv;
    bool Runs;
    int Status;
    std::string Out;
    std::string Err;
  } cases[] = {
      {{"korvanex", "--graphics=terminal"}, true, 0, "", ""},
      {{"korvanex", "--version"}, false, 0, "KORVANEX 4.00A\n", ""},
      {{"korvanex", "--help"}, false, 0, UsageText(), ""},
      {{"korvanex", "--colour"}, false, 2, "",
       "korvanex: unknown option \"--colour\".\n" + UsageText()},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    int status = -1;
    EXPECT_EQ(HandleCommandLine(static_cast<int>(c.Argv.size()), c.Argv.data(), out, err, status),
              c.Runs) << c.Argv[1];
    EXPECT_EQ(status, c.Status) << c.Argv[1];
    EXPECT_EQ(out.str(), c.Out) << c.Argv[1];
    EXPECT_EQ(err.str(), c.Err) << c.Argv[1];
  }
  GraphicsConfig() = GraphicsSettings();
}

// A snapshot directory is tried at start-up: one that is missing, no
// directory, or takes no files is refused before anything runs.
TEST(CommandLine, SnapshotDirectoryMustTakeFiles) {
  TempDir dir;
  std::ofstream(dir.File("plain")) << "x";
  struct Case {
    std::string Directory;
    std::string Err;  // empty: the program runs
  } cases[] = {
      {dir.Path(), ""},
      {dir.File("missing"), "No such file or directory"},
      {dir.File("missing/deeper"), "No such file or directory"},
      {dir.File("plain"), "Not a directory"},
      {"/sys", "Permission denied"},  // no file can be made there, not even by root
  };
  for (const Case& c : cases) {
    std::string option = "--snapshots=" + c.Directory;
    const char* argv[] = {"korvanex", option.c_str()};
    std::ostringstream out, err;
    int status = -1;
    bool runs = HandleCommandLine(2, argv, out, err, status);
    EXPECT_EQ(runs, c.Err.empty()) << c.Directory;
    EXPECT_EQ(status, c.Err.empty() ? 0 : 2) << c.Directory;
    EXPECT_EQ(out.str(), "") << c.Directory;
    if (c.Err.empty()) {
      EXPECT_EQ(err.str(), "") << c.Directory;
    } else {
      EXPECT_EQ(err.str().rfind("korvanex: snapshots cannot be written into \"" + c.Directory + "\": ", 0), 0u)
          << err.str();
      EXPECT_NE(err.str().find(c.Err), std::string::npos) << err.str();
    }
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "the trial file stays";
  GraphicsConfig() = GraphicsSettings();
}

TEST(CommandLine, UsageNamesEveryOption) {
  for (const char* option : {"--help", "--version", "--graphics=window", "--graphics=terminal",
                             "--snapshots=DIR"}) {
    EXPECT_NE(UsageText().find(option), std::string::npos) << option;
  }
}

}  // namespace
