#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(CommandLine, OptionsSetTheGraphicsOrRefuse) {
  struct Case {
    std::vector<std::string> Arguments;
    CommandLineAction Action;
    PresenterChoice Presenter;
    std::string Snapshots;
    TerminalPictureChoice Picture = TerminalPictureChoice::Best;
  } cases[] = {
      {{}, CommandLineAction::Run, PresenterChoice::Automatic, ""},
      {{"--graphics=window"}, CommandLineAction::Run, PresenterChoice::Window, ""},
      {{"--graphics=terminal"}, CommandLineAction::Run, PresenterChoice::Terminal, ""},
      {{"--snapshots=/tmp/shots", "--graphics=terminal"}, CommandLineAction::Run,
       PresenterChoice::Terminal, "/tmp/shots"},
      {{"--graphics=terminal", "--graphics=window"}, CommandLineAction::Run,
       PresenterChoice::Window, ""},
      {{"--graphics=symbols"}, CommandLineAction::Run, PresenterChoice::Terminal, "",
       TerminalPictureChoice::Symbols},
      {{"--graphics=line-art"}, CommandLineAction::Run, PresenterChoice::Terminal, "",
       TerminalPictureChoice::LineArt},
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
      EXPECT_EQ(settings.TerminalPicture, c.Picture) << shown;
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

TEST(CommandLine, UsageNamesEveryOption) {
  for (const char* option : {"--help", "--version", "--graphics=window", "--graphics=terminal",
                             "--snapshots=DIR"}) {
    EXPECT_NE(UsageText().find(option), std::string::npos) << option;
  }
}

}  // namespace
