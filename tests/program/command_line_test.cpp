/*
 * Checks the command line at two levels. ParseCommandLine turns a list of arguments into an action
 * and, for a refusal, the text of the problem; HandleCommandLine takes a whole argv, writes to the
 * streams it is given, sets the exit status and returns whether the program is to start. Most
 * tests are tables of cases walked by one loop, so a new case is usually a new row. Others hold
 * the option table against the help, the manual page and the README. The settings behind
 * GraphicsConfig() are shared by the tests of one process, so tests that may change them put the
 * defaults back.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "shell/command_line_options.h"
#include "tests/support/console_fixture.h"

namespace {

// The rows also fix the order of reading. Arguments count from left to right: --version before
// --bogus shows the version, the reverse is refused, and of two --graphics the last one wins.
// Options that only qualify a path, such as --csv or --sweep, may stand before or after it but are
// refused without it. A sweep needs three values, more than one frequency and a rising range, so
// 14,14.35,1 and 15,14,10 are both refused.
TEST(CommandLine, OptionsSetTheGraphicsOrRefuse) {
  // Presenter, Snapshots and Picture are compared only in rows whose action is Run; elsewhere they
  // merely fill the row.
  struct Case {
    std::vector<std::string> Arguments;
    CommandLineAction Action;
    PresenterChoice Presenter;
    std::string Snapshots;
    // Rows that leave this out expect Best. Symbols and line-art are given as values of
    // --graphics, yet they set two things: the terminal as presenter and the kind of picture.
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
      {{"--compute=a.nec"}, CommandLineAction::Compute, PresenterChoice::Automatic, ""},
      {{"--csv", "--reference=75", "--compute=a.nec"}, CommandLineAction::Compute,
       PresenterChoice::Automatic, ""},
      {{"--compute="}, CommandLineAction::Refuse, PresenterChoice::Automatic, ""},
      {{"--csv"}, CommandLineAction::Refuse, PresenterChoice::Automatic, ""},
      {{"--reference=75"}, CommandLineAction::Refuse, PresenterChoice::Automatic, ""},
      {{"--compute=a.nec", "--reference=0"}, CommandLineAction::Refuse,
       PresenterChoice::Automatic, ""},
      {{"--compute=a.nec", "--reference=50x"}, CommandLineAction::Refuse,
       PresenterChoice::Automatic, ""},
      {{"--compute=a.nec", "--sweep=14,14.35,36"}, CommandLineAction::Compute, PresenterChoice::Automatic, ""},
      {{"--sweep=14,14.35,36"}, CommandLineAction::Refuse, PresenterChoice::Automatic, ""},
      {{"--compute=a.nec", "--sweep=14,14.35,36", "--touchstone=a.s1p"}, CommandLineAction::Compute,
       PresenterChoice::Automatic, ""},
      {{"--compute=a.nec", "--touchstone=a.s1p"}, CommandLineAction::Refuse, PresenterChoice::Automatic, ""},
      {{"--compute=a.nec", "--sweep=14,14.35,36", "--touchstone="}, CommandLineAction::Refuse,
       PresenterChoice::Automatic, ""},
      {{"--compute=a.nec", "--sweep=14,14.35,1"}, CommandLineAction::Refuse, PresenterChoice::Automatic, ""},
      {{"--compute=a.nec", "--sweep=14,14.35"}, CommandLineAction::Refuse, PresenterChoice::Automatic, ""},
      {{"--compute=a.nec", "--sweep=15,14,10"}, CommandLineAction::Refuse, PresenterChoice::Automatic, ""},
      {{"--check=ANT"}, CommandLineAction::Check, PresenterChoice::Automatic, ""},
      {{"--frequency=14.2", "--check=ANT.he", "--frequency=7"}, CommandLineAction::Check,
       PresenterChoice::Automatic, ""},
      {{"--check="}, CommandLineAction::Refuse, PresenterChoice::Automatic, ""},
      {{"--frequency=14.2"}, CommandLineAction::Refuse, PresenterChoice::Automatic, ""},
      {{"--check=ANT", "--frequency=0"}, CommandLineAction::Refuse, PresenterChoice::Automatic, ""},
      {{"--check=ANT", "--frequency=14MHz"}, CommandLineAction::Refuse, PresenterChoice::Automatic,
       ""},
      {{"--check=ANT", "--compute=a.nec"}, CommandLineAction::Refuse, PresenterChoice::Automatic,
       ""},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.Arguments) shown += a + " ";
    // Fresh settings for each row, so that a choice made by one row cannot make the next one pass.
    GraphicsSettings settings;
    CommandLineRequest request = ParseCommandLine(c.Arguments, settings);
    EXPECT_EQ(request.Action, c.Action) << shown;
    // Holds in both directions: a refusal must give a reason, and an accepted line must leave none
    // behind.
    EXPECT_EQ(request.Problem.empty(), c.Action != CommandLineAction::Refuse) << shown;
    if (c.Action == CommandLineAction::Run) {
      EXPECT_EQ(settings.Presenter, c.Presenter) << shown;
      EXPECT_EQ(settings.SnapshotDirectory, c.Snapshots) << shown;
      EXPECT_EQ(settings.TerminalPicture, c.Picture) << shown;
    }
  }
}

TEST(CommandLine, HelpVersionAndRefusalPrintAndGiveTheStatus) {
  // Runs is the value returned by HandleCommandLine, true when the program is to start. The last
  // row also shows that --check looks for the model under the extension .he, whatever extension
  // was typed: ANT.seg is reported as ANT.he.
  struct Case {
    // The first entry is the program's name, as in main. Each row needs a second one, because the
    // messages below print Argv[1].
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
      {{"korvanex", "--check=/nonexistent/ANT.seg"}, false, 2, "",
       "korvanex: there is no model file /nonexistent/ANT.he.\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    // No row expects -1, so a status that was not set shows up, even in the row where the program
    // goes on to run and 0 is expected.
    int status = -1;
    EXPECT_EQ(HandleCommandLine(static_cast<int>(c.Argv.size()), c.Argv.data(), out, err, status),
              c.Runs) << c.Argv[1];
    EXPECT_EQ(status, c.Status) << c.Argv[1];
    EXPECT_EQ(out.str(), c.Out) << c.Argv[1];
    EXPECT_EQ(err.str(), c.Err) << c.Argv[1];
  }
  // A row such as --graphics=terminal may have changed the settings of the whole process; later
  // tests must find the defaults.
  GraphicsConfig() = GraphicsSettings();
}

// A snapshot directory is tried at start-up: one that is missing, no
// directory, or takes no files is refused before anything runs.
TEST(CommandLine, SnapshotDirectoryMustTakeFiles) {
  TempDir dir;
  // The only entry the test makes in the directory. It serves as the path that exists but is no
  // directory, and it is the one entry counted at the end.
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
    // A directory that takes no files is refused with 2, the status of a wrong option.
    EXPECT_EQ(status, c.Err.empty() ? 0 : 2) << c.Directory;
    EXPECT_EQ(out.str(), "") << c.Directory;
    if (c.Err.empty()) {
      EXPECT_EQ(err.str(), "") << c.Directory;
    } else {
      // Searching backwards from position 0 can only match at position 0, so this asks whether the
      // message begins with the text. The system's reason comes after it and is looked for
      // separately below.
      EXPECT_EQ(err.str().rfind("korvanex: snapshots cannot be written into \"" + c.Directory + "\": ", 0), 0u)
          << err.str();
      EXPECT_NE(err.str().find(c.Err), std::string::npos) << err.str();
    }
  }
  // Only "plain" may be left: a file written to try the directory has to be removed again, and the
  // missing directories must not have been created.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "the trial file stays";
  // The settings may still name the temporary directory, which does not outlive this test.
  GraphicsConfig() = GraphicsSettings();
}

// Runs nec2c on small decks and looks for parts of both streams. Most decks use a 5 m dipole of 11
// segments fed in the middle, at segment 6, with 1 volt.
TEST(CommandLine, ComputePrintsTheResultsOrNecsError) {
  TempDir dir;
  const std::string good = dir.File("dipole.nec"), bad = dir.File("bad.nec");
  // This deck has CRLF line ends, so the rows using it also show that such files are read. Binary
  // mode writes them exactly as given here.
  std::ofstream(good, std::ios::binary)
      << "CM Half-wave dipole\r\nCE\r\nGW 1 11 0 0 -2.5 0 0 2.5 0.001\r\nGE 0\r\n"
         "FR 0 1 0 0 29 0\r\nEX 0 1 6 0 1 0\r\nXQ\r\nEN\r\n";
  // The wire runs from z = -1 to z = 1 through a ground plane. Its first segment of 0.4 m, from -1
  // to -0.6, lies below the ground, which is the error nec2c is expected to report.
  std::ofstream(bad, std::ios::binary)
      << "CM x\nCE\nGW 1 5 0 0 -1 0 0 1 0.001\nGE 1\nGN 1\nFR 0 1 0 0 29 0\nEN\n";
  const std::string titled = dir.File("titled.nec");
  // The comment card holds a sequence setting the terminal's title, one clearing the screen, a
  // bare control byte and an accented letter in UTF-8. Only the letter may come out unchanged.
  std::ofstream(titled, std::ios::binary)
      << "CM \x1b]0;TITLE\a and \x1b[2J \x01 caf\xc3\xa9\nCE\nGW 1 11 0 0 -2.5 0 0 2.5 0.001\nGE 0\n"
         "FR 0 1 0 0 29 0\nEX 0 1 6 0 1 0\nXQ\nEN\n";
  const std::string nan = dir.File("nan.nec"), part = dir.File("part.nec");
  // The conductivity on the LD card is "nan", which spoils the figures of the deck's only
  // frequency, so there is nothing to print.
  std::ofstream(nan, std::ios::binary) << "CM x\nCE\nGW 1 11 0 0 -2.5 0 0 2.5 0.001\nGE 0\n"
                                           "LD 5 1 0 0 nan\nFR 0 1 0 0 29 0\nEX 0 1 6 0 1 0\nXQ\nEN\n";
  // Two frequencies with a step of 1e308: the first is 29 MHz, the second 29 + 1e308, which in a
  // double is 1e308. The first gives figures and the second does not, so the report is printed and
  // the status is still 1.
  std::ofstream(part, std::ios::binary) << "CM x\nCE\nGW 1 11 0 0 -2.5 0 0 2.5 0.001\nGE 0\n"
                                            "FR 0 2 0 0 29 1e308\nEX 0 1 6 0 1 0\nXQ\nEN\n";
  // The figures belong together. For 71.926 - j0.73057 ohms against 50, the reflection is |Z - 50|
  // / |Z + 50| = 21.938 / 121.928 = 0.1799, the VSWR is 1.1799 / 0.8201 = 1.4388, and 1 volt feeds
  // in 71.926 / (2 * 5173.9) = 0.0069509 W. The last two CSV columns stay empty, since these decks
  // ask for no radiation pattern.
  struct Case {
    std::vector<std::string> Arguments;
    int Status;
    std::string OutPart;  // a part of standard output ("" for none at all)
    std::string ErrPart;
  } cases[] = {
      {{"--compute=" + good, "--reference=50"}, 0,
       "     1     6       71.93       -0.73     1.44       0.180     6.9509E-03 W\n", ""},
      {{"--compute=" + good, "--reference=75"}, 0, "Reference impedance: 75.00 ohms\n", ""},
      {{"--compute=" + good, "--csv", "--reference=50"}, 0,
       "frequency_mhz,tag,segment,r_ohms,x_ohms,vswr_50,input_power_w,efficiency_percent,"
       "reflection,max_gain_dbi,front_to_back_db\n"
       "29,1,6,71.926,-0.73057,1.4388,0.0069509,100.00,0.1799,,\n",
       ""},
      {{"--compute=" + good, "--sweep=28,30,5"}, 0,
       "      29.000000    1    6     71.9260     -0.7306     1.44\n", ""},
      // A sweep's CSV has the columns and digits of a single run's.
      {{"--compute=" + good, "--sweep=28,30,5", "--csv"}, 0,
       "frequency_mhz,tag,segment,r_ohms,x_ohms,vswr_50,input_power_w,efficiency_percent,"
       "reflection,max_gain_dbi,front_to_back_db\n28,1,6,65.115,-47.409,2.3316,0.0050185,100.00,0.3997,,\n",
       ""},
      // NAN instead of figures: none at all, or some, is never a success.
      {{"--compute=" + nan}, 1, "", "nec2c computed no figures"},
      {{"--compute=" + nan, "--csv"}, 1, "", "nec2c computed no figures"},
      {{"--compute=" + part}, 1, "Frequency 29.000 MHz",
       "at 1e+308 MHz nec2c computed no impedance, currents and power budget (NAN in its output)."},
      {{"--compute=" + bad, "--sweep=28,30,5"}, 1, "", "SEGMENT 1 EXTENDS BELOW GROUND"},
      {{"--compute=" + bad}, 1, "", "SEGMENT 1 EXTENDS BELOW GROUND"},
      {{"--compute=" + dir.File("none.nec")}, 1, "", "cannot read the deck"},
      // The sweep's Touchstone file; the report still goes to standard output.
      {{"--compute=" + good, "--sweep=28,30,5", "--touchstone=" + dir.File("dipole.s1p")}, 0,
       "      29.000000    1    6     71.9260     -0.7306     1.44\n", ""},
      {{"--compute=" + good, "--sweep=28,30,5", "--touchstone=" + dir.File("no/dir.s1p")}, 1, "",
       "korvanex: cannot write the Touchstone file \"" + dir.File("no/dir.s1p") + "\""},
      // Escape sequences of a comment reach the terminal in a visible form.
      {{"--compute=" + titled}, 0, "\\e]0;TITLE\\a and \\e[2J \\x01 caf\xc3\xa9\nSegments: 11\n", ""},
      {{"--compute=" + titled, "--csv"}, 0, "29,1,6,71.926,", ""},
  };
  for (const Case& c : cases) {
    // The pointers refer to the strings inside c.Arguments, which stay alive and unchanged
    // throughout the call.
    std::vector<const char*> argv{"korvanex"};
    for (const std::string& a : c.Arguments) argv.push_back(a.c_str());
    std::ostringstream out, err;
    int status = -1;
    // Computing is finished within the call, so the result is false for success and failure alike;
    // only the status tells them apart.
    EXPECT_FALSE(HandleCommandLine(static_cast<int>(argv.size()), argv.data(), out, err, status));
    EXPECT_EQ(status, c.Status) << c.Arguments[0];
    // An empty part has to be treated apart, because a search for an empty string succeeds in any
    // text.
    if (c.OutPart.empty()) {
      EXPECT_EQ(out.str(), "") << c.Arguments[0];
    } else {
      EXPECT_NE(out.str().find(c.OutPart), std::string::npos) << out.str();
    }
    // Standard error must be empty exactly when the row names no error. The search below then
    // passes trivially for such a row, so this line is the one that catches an unexpected message.
    EXPECT_EQ(err.str().empty(), c.ErrPart.empty()) << err.str();
    EXPECT_NE(err.str().find(c.ErrPart), std::string::npos) << err.str();
  }
  // The file was written by a row of the table above, so it can be read only after the loop.
  std::string touchstone;
  ASSERT_TRUE(ReadWholeFile(dir.File("dipole.s1p"), touchstone));
  // 0.2572783 is the real part of the reflection at 28 MHz. With the 65.115 - j47.409 ohms of the
  // CSV row, (Z - 50) / (Z + 50) has the real part 3987.6 / 15499.1 = 0.25728.
  EXPECT_NE(touchstone.find("\n# MHZ S RI R 50\n28 0.2572783"), std::string::npos) << touchstone;
}

// The page writes an option's hyphens as \-.
std::string WithPlainHyphens(std::string text) {
  // Erases only the backslash; the search goes on at the hyphen left in its place, so \-\-sweep
  // becomes --sweep.
  for (size_t at = 0; (at = text.find("\\-", at)) != std::string::npos;) text.erase(at, 1);
  return text;
}

// The option table is the reference: an option added there fails this test until all three texts
// name it.
TEST(CommandLine, EveryOptionOfTheTableIsInTheHelpThePageAndTheReadme) {
  std::string page, readme;
  ASSERT_TRUE(ReadWholeFile(KORVANEX_SOURCE_DIR "/docs/korvanex.1", page));
  ASSERT_TRUE(ReadWholeFile(KORVANEX_SOURCE_DIR "/README.md", readme));
  page = WithPlainHyphens(page);
  const std::string help = UsageText();
  // With an empty or truncated table the loop below would check little or nothing and still pass.
  ASSERT_GE(CommandLineOptions().size(), 20u);
  for (const CommandLineOption& option : CommandLineOptions()) {
    // The name as it is written: with "=" when it takes a value.
    const std::string written = std::string(option.Name) + (*option.Value ? "=" : "");
    // Looks for the option as a whole name. One that takes a value ends in "=", which already
    // closes the name, so the first match counts; after a plain one the next character must not
    // carry the name on.
    auto named = [&](const std::string& text) {
      // After a rejected match the search moves on by one character, so a longer option found
      // first does not hide the right one further down.
      for (size_t at = 0; (at = text.find(written, at)) != std::string::npos; ++at) {
        // A match at the very end of the text is treated as if a space followed, which also keeps
        // the index inside the string.
        const char next = at + written.size() < text.size() ? text[at + written.size()] : ' ';
        // "--line" is not "--length", "--comment" not "--commas".
        if (*option.Value || !(std::isalnum(static_cast<unsigned char>(next)) || next == '-')) return true;
      }
      return false;
    };
    EXPECT_TRUE(named(help)) << written << " is not in --help";
    EXPECT_TRUE(named(page)) << written << " is not in docs/korvanex.1";
    EXPECT_TRUE(named(readme)) << written << " is not in the README";
  }
}

TEST(CommandLine, AnOptionTakesAValueExactlyWhenItsRowShowsOne) {
  GraphicsSettings settings;
  // Plain options given a value, options with a value given none, and one that does not exist.
  // They share one message, which quotes the argument as typed, value included.
  for (const char* argument : {"--csv=yes", "--commas=1", "--compute", "--graphics", "--deck", "--colour"}) {
    const CommandLineRequest request = ParseCommandLine({argument}, settings);
    EXPECT_EQ(request.Action, CommandLineAction::Refuse) << argument;
    EXPECT_EQ(request.Problem, "unknown option \"" + std::string(argument) + "\".") << argument;
  }
  // The counterpart: the same two options in their right form are accepted.
  EXPECT_EQ(ParseCommandLine({"--compute=a.nec", "--csv"}, settings).Action, CommandLineAction::Compute);
}

// Checks how the help spells the values too, such as DIR or F1,F2,N, whereas the test against the
// option table looks only as far as the "=".
TEST(CommandLine, UsageNamesEveryOption) {
  for (const char* option : {"--help", "--version", "--graphics=window", "--graphics=terminal", "--touchstone=FILE",
                             "--snapshots=DIR", "--compute=DECK.nec", "--csv", "--reference=OHMS",
                             "--sweep=F1,F2,N"}) {
    EXPECT_NE(UsageText().find(option), std::string::npos) << option;
  }
}

}  // namespace

namespace {

// The paths on model files take their own options only, with values of
// their own form; what is refused names the option.
TEST(CommandLine, BatchPathsTakeTheirOptionsOrRefuse) {
  // The rows sit close to the limits: a length of 91 where 90 m is the most, and a comment of 256
  // characters where 255 fit. An option given without its path is told what it needs, but beside a
  // path that does not take it, that it does not go with it. Control characters are judged as
  // characters and not as bytes: U+009B, written as C2 9B, is refused, while the accented letter
  // C3 A9 passes. The message shows them escaped.
  struct Case {
    std::vector<std::string> Arguments;
    std::string Problem;  // empty: accepted as a batch path
  } cases[] = {
      {{"--import=a.nec", "--output=a"}, ""},
      {{"--import=a.nec", "--output=a.he", "--length=0.25"}, ""},
      {{"--count=a"}, ""},
      {{"--picture=a.he", "--output=a.png", "--view=x"}, ""},
      {{"--picture=a", "--output=a.png", "--view=-45.5,10"}, ""},
      {{"--deck=a", "--output=d.nec", "--frequency=14.2", "--source=0:3", "--source=2:1:0.5,-1",
        "--ground=isolated", "--commas", "--comment=a comment, with commas"},
       ""},
      {{"--import=a.nec"}, "this path needs --output=FILE."},
      {{"--import=", "--output=a"}, "--import needs a file."},
      {{"--import=a.nec", "--count=a"}, "only one of --import, --deck, --optimize, --count and --picture at a time."},
      {{"--count=a", "--output=x"}, "--count writes no file: no --output."},
      {{"--length=1"}, "--length needs --import."},
      {{"--frequency=14"}, "--frequency needs --check, --deck or --optimize."},
      {{"--view=x"}, "--view needs --picture."},
      {{"--output=a"}, "--output needs --import, --deck or --picture."},
      {{"--import=a.nec", "--output=a", "--length=0"},
       "--length takes a nominal segment length above 0 and at most 90 m, not \"0\"."},
      {{"--import=a.nec", "--output=a", "--length=91"},
       "--length takes a nominal segment length above 0 and at most 90 m, not \"91\"."},
      {{"--deck=a", "--output=a.nec", "--frequency=14", "--source=0:1", "--length=1"},
       "--length does not go with this path."},
      {{"--picture=a", "--output=a.png", "--commas"}, "--commas does not go with this path."},
      {{"--deck=a", "--output=a.nec", "--frequency=0", "--source=0:1"},
       "--frequency takes 0.000001 to 1000000 MHz, not \"0\"."},
      {{"--deck=a", "--output=a.nec", "--frequency=14", "--source=0"},
       "--source takes ELEMENT:SEGMENT[:REAL[,IMAG]], not \"0\"."},
      {{"--deck=a", "--output=a.nec", "--frequency=14", "--source=0:1:x"},
       "--source takes ELEMENT:SEGMENT[:REAL[,IMAG]], not \"0:1:x\"."},
      {{"--deck=a", "--output=a.nec", "--frequency=14", "--source=-1:1"},
       "--source takes ELEMENT:SEGMENT[:REAL[,IMAG]], not \"-1:1\"."},
      {{"--deck=a", "--output=a.nec", "--frequency=14", "--source=0:1", "--ground=yes"},
       "--ground takes none, connected, isolated or real:EPS,SIGMA[:reflection], not \"yes\"."},
      {{"--deck=a", "--output=a.nec", "--frequency=14", "--source=0:1", "--comment=a\nb"},
       "--comment takes one line of at most 255 characters."},
      {{"--deck=a", "--output=a.nec", "--frequency=14", "--source=0:1",
        "--comment=" + std::string(256, 'x')},
       "--comment takes one line of at most 255 characters."},
      {{"--picture=a", "--output=a.png", "--view=w"},
       "--view takes AZIMUTH,ELEVATION in degrees or one of x, y, z, X, Y, Z, not \"w\"."},
      {{"--compute=a.nec", "--count=a"},
       "--compute, --check and the paths on model files go one at a time."},
      // A name with a control character would break the deck's CE card.
      {{"--import=a.nec", "--output=out new\nline"},
       "--output: \"out new\\nline\" holds control characters, which no file name here may hold."},
      {{"--import=a\x1b[2J.nec", "--output=a"},
       "--import: \"a\\e[2J.nec\" holds control characters, which no file name here may hold."},
      {{"--count=a\tb"}, "--count: \"a\\tb\" holds control characters, which no file name here may hold."},
      {{"--deck=a", "--output=d\x7f.nec", "--frequency=14", "--source=0:1"},
       "--output: \"d\\x7F.nec\" holds control characters, which no file name here may hold."},
      {{"--picture=a\xc2\x9b", "--output=a.png"},
       "--picture: \"a\\u009B\" holds control characters, which no file name here may hold."},
      {{"--check=a\rb"}, "--check: \"a\\rb\" holds control characters, which no file name here may hold."},
      {{"--compute=a\nb.nec"},
       "--compute: \"a\\nb.nec\" holds control characters, which no file name here may hold."},
      {{"--import=a.nec", "--output=caf\xc3\xa9"}, ""},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.Arguments) shown += a + " ";
    GraphicsSettings settings;
    // The test makes none of the files the rows name, so acceptance rests on the form of the
    // arguments alone.
    const CommandLineRequest request = ParseCommandLine(c.Arguments, settings);
    // The expected action follows from the problem text, so a row cannot contradict itself.
    EXPECT_EQ(request.Action, c.Problem.empty() ? CommandLineAction::Batch : CommandLineAction::Refuse)
        << shown;
    // The whole message is compared, so a change of wording in the parser needs the same change
    // here.
    EXPECT_EQ(request.Problem, c.Problem) << shown;
  }
  // Eleven sources are one too many.
  std::vector<std::string> eleven = {"--deck=a", "--output=a.nec", "--frequency=14"};
  // The sources are well formed and name different segments, 1 to 11, so only their number can be
  // the reason for the refusal.
  for (int s = 1; s <= 11; ++s) eleven.push_back("--source=0:" + std::to_string(s));
  GraphicsSettings settings;
  EXPECT_EQ(ParseCommandLine(eleven, settings).Problem, "at most 10 sources.");
}

}  // namespace
