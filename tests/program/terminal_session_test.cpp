// The real program in a real terminal: build/korvanex runs in a tmux pane,
// the test reads the pane and types into it. These are the only tests that
// wait for real time, polling the pane with a bound on every wait.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "terminal/text_screen.h"
#include "tests/support/console_fixture.h"
#include "tests/support/shell_commands.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// The program copied into a fresh directory, run in a detached tmux pane of
// its own server. The pane's shell records the terminal modes before and
// after the run and the exit status.
class TerminalSession {
 public:
  // `environment`: more NAME=value words for the program's environment.
  TerminalSession(const TempDir& dir, int columns, int rows, const std::string& environment = "")
      : dir_(dir.Path()), socket_(dir_ + "/tmux-" + std::to_string(++sessions) + ".socket") {
    fs::create_directory(dir_ + "/program");
    fs::copy_file(KORVANEX_EXECUTABLE, dir_ + "/program/korvanex", fs::copy_options::overwrite_existing);
    std::ofstream(dir_ + "/tmux.conf") << "set -g status off\n"
                                          "set -g default-terminal tmux-256color\n";
    std::string script =
        "cd " + ShellQuote(dir_) + " && ulimit -c 0 && stty -g > tty.before; "
        "env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 " + environment + " sh -c 'echo $$ > pid; "
        "exec ./program/korvanex --graphics=terminal'; "
        "echo $? > status.tmp; stty -g > tty.after; mv status.tmp status; exec sleep 600";
    Tmux("-f " + ShellQuote(dir_ + "/tmux.conf") + " new-session -d -x " + std::to_string(columns) +
         " -y " + std::to_string(rows) + " " + ShellQuote(script));
  }
  ~TerminalSession() { StopTmuxServer(socket_); }

  std::string Screen() { return CommandOutput(TmuxCommand("capture-pane -p")); }
  std::string ScreenWithColours() { return CommandOutput(TmuxCommand("capture-pane -p -e")); }
  void Keys(const std::string& keys) { Tmux("send-keys " + keys); }
  void Resize(int columns, int rows) {
    Tmux("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
  }

  bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit,
               const std::function<void()>& nudge = {}) {
    return PollUntil(done, limit, nudge);
  }
  bool ScreenShows(const std::string& text) { return Screen().find(text) != std::string::npos; }

  // Waits for the main menu; a space now and then passes the title picture
  // (on the menu a space only beeps).
  // Waits (10 s at most) until the screen shows every one of `texts`.
  bool WaitForAll(std::initializer_list<const char*> texts) {
    return WaitFor(
        [&] {
          const std::string screen = Screen();
          for (const char* text : texts)
            if (screen.find(text) == std::string::npos) return false;
          return true;
        },
        std::chrono::seconds(10));
  }
  bool WaitForMenu() {
    return WaitFor([&] { return ScreenShows("KORVANEX MODELLING FOR NEC") && ScreenShows("Load a model."); },
                   std::chrono::seconds(20), [&] { Keys("Space"); });
  }
  bool WaitForExit() {
    return WaitFor([&] { return fs::exists(dir_ + "/status"); }, std::chrono::seconds(10));
  }
  int ExitStatus() { return std::stoi(ReadFile(dir_ + "/status")); }
  pid_t ProgramPid() { return static_cast<pid_t>(std::stol(ReadFile(dir_ + "/pid"))); }
  bool ModesRestored() {
    std::string before = ReadFile(dir_ + "/tty.before"), after = ReadFile(dir_ + "/tty.after");
    return !before.empty() && before == after;
  }
  const std::string& Dir() const { return dir_; }

 private:
  std::string TmuxCommand(const std::string& args) {
    return "tmux -S " + ShellQuote(socket_) + " " + args + " 2>/dev/null";
  }
  void Tmux(const std::string& args) { (void)std::system(TmuxCommand(args).c_str()); }

  // Each session has a server of its own, also a later one in the same
  // directory.
  static inline int sessions = 0;
  std::string dir_, socket_;
};

// The executable's own answers, before it takes any terminal.
TEST(Executable, AnswersItsCommandLineAndRefusesToRunWithoutATerminal) {
  TempDir dir;
  std::ofstream(dir.File("dipole.nec"), std::ios::binary)
      << "CM dipole\r\nCE\r\nGW 1 11 0 0 -2.5 0 0 2.5 0.001\r\nGE 0\r\nFR 0 1 0 0 29 0\r\n"
         "EX 0 1 6 0 1 0\r\nXQ\r\nEN\r\n";
  std::ofstream(dir.File("below.nec"), std::ios::binary)
      << "CM x\nCE\nGW 1 5 0 0 -1 0 0 1 0.001\nGE 1\nGN 1\nFR 0 1 0 0 29 0\nEN\n";
  struct Case {
    std::string Arguments;
    int Status;
    std::string Out;
    std::string Err;
  } cases[] = {
      {"--version", 0, "KORVANEX 4.00A\n", ""},
      {"--help", 0, "--graphics=window", ""},
      {"--graphics=paper", 2, "", "Usage: korvanex"},
      {"--graphics=terminal", 1, "", "its input and output must be a terminal"},
      {"--snapshots=" + dir.File("missing"), 2, "", "snapshots cannot be written into"},
      {"--compute=" + dir.File("dipole.nec") + " --csv", 0, "29,1,6,71.926,-0.73057,", ""},
      {"--compute=" + dir.File("below.nec"), 1, "", "SEGMENT 1 EXTENDS BELOW GROUND"},
  };
  for (const Case& c : cases) {
    std::string command = ShellQuote(KORVANEX_EXECUTABLE) + " " + c.Arguments + " </dev/null >" +
                          ShellQuote(dir.File("out")) + " 2>" + ShellQuote(dir.File("err"));
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.Arguments;
    EXPECT_EQ(WEXITSTATUS(status), c.Status) << c.Arguments;
    std::string out = ReadFile(dir.File("out")), err = ReadFile(dir.File("err"));
    EXPECT_NE(out.find(c.Out), std::string::npos) << c.Arguments << ": " << out;
    EXPECT_EQ(out.empty(), c.Out.empty()) << c.Arguments << ": " << out;
    EXPECT_NE(err.find(c.Err), std::string::npos) << c.Arguments << ": " << err;
    EXPECT_EQ(err.empty(), c.Err.empty()) << c.Arguments << ": " << err;
  }
}

// A --compute ended by a signal leaves no private directory behind and
// ends nec2c with it. nec2c takes seconds over a wire of 2000 segments.
TEST(Executable, AComputeEndedBySignalRemovesItsFiles) {
  TempDir dir;
  const std::string tmp = dir.File("tmp");
  fs::create_directory(tmp);
  std::ofstream(dir.File("endless.nec"), std::ios::binary)
      << "CM x\r\nCE\r\nGW 1 2000 0 0 -50 0 0 50 .001\r\nGE 0\r\nFR 0 1 0 0 29\r\nEX 0 1 1000 0 1 0\r\nXQ\r\nEN\r\n";
  for (int signal : {SIGTERM, SIGINT}) {
    const std::string deck = "--compute=" + dir.File("endless.nec");
    pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
      setenv("TMPDIR", tmp.c_str(), 1);
      freopen("/dev/null", "w", stdout);
      execl(KORVANEX_EXECUTABLE, "korvanex", deck.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    std::vector<pid_t> children;
    ASSERT_TRUE(PollUntil([&] { return !(children = ChildrenOf(program)).empty(); }, std::chrono::seconds(10)));
    ASSERT_FALSE(fs::is_empty(tmp));
    kill(program, signal);
    int status = 0;
    ASSERT_EQ(waitpid(program, &status, 0), program);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_TRUE(fs::is_empty(tmp)) << "signal " << signal;
    EXPECT_TRUE(PollUntil([&] { return kill(children[0], 0) != 0; }, std::chrono::seconds(10))) << "nec2c ended";
  }
}

#define SKIP_WITHOUT_TMUX() \
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed, so the program cannot be run in a real terminal"

TEST(RealTerminal, MenuAppearsAndQuitWritesTheConfiguration) {
  SKIP_WITHOUT_TMUX();
  TempDir dir;
  TerminalSession session(dir, 80, 25);
  ASSERT_TRUE(session.WaitForMenu()) << session.Screen();
  // The bar starts on item 1: white on blue, the frame light red.
  std::string colours = session.ScreenWithColours();
  EXPECT_NE(colours.find("\x1b[97m\x1b[44m Load a model."), std::string::npos) << colours;
  EXPECT_NE(colours.find("\x1b[91m\u2588"), std::string::npos) << colours;

  session.Keys("Up Enter");  // from item 1 up to item 4, "Quit."
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
  EXPECT_TRUE(session.ModesRestored());
  EXPECT_EQ(ReadFile(dir.File("program/KORVANEX.CFG")),
            dir.Path() + "\r\n" + dir.Path() + "\r\n" + dir.Path() + "/program\r\nSC\r\n50\r\nlocal\r\n");
  EXPECT_FALSE(session.ScreenShows("KORVANEX MODELLING FOR NEC")) << "the program's screen stayed";
}

TEST(RealTerminal, SignalsEndTheProgramWithTheTerminalRestored) {
  SKIP_WITHOUT_TMUX();
  // The crash signals are raised again once the terminal is restored.
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT}) {
    TempDir dir;
    TerminalSession session(dir, 80, 25);
    ASSERT_TRUE(session.WaitForMenu()) << strsignal(sig) << "\n" << session.Screen();
    ASSERT_EQ(kill(session.ProgramPid(), sig), 0);
    ASSERT_TRUE(session.WaitForExit()) << strsignal(sig) << "\n" << session.Screen();
    EXPECT_EQ(session.ExitStatus(), 128 + sig) << strsignal(sig);
    EXPECT_TRUE(session.ModesRestored()) << strsignal(sig);
    EXPECT_FALSE(session.ScreenShows("KORVANEX MODELLING FOR NEC")) << strsignal(sig);
  }
}

// 3000 segments: nec2c fills and factors a 144 MB matrix for many seconds.
void WriteLongDeck(const TempDir& dir) {
  std::ofstream(dir.File("long.nec"), std::ios::binary)
      << "CM a long wire\r\nCE\r\nGW 1 3000 0 0 -150 0 0 150 0.001\r\nGE 0\r\n"
         "FR 0 1 0 0 29 0\r\nEX 0 1 1500 0 1 0\r\nXQ\r\nEN\r\n";
}

// From the menu: "Compute with NEC.", the NEC directory as it stands, and
// `deck` in it; true once the deck is chosen.
bool ChooseDeckToCompute(TerminalSession& session, const std::string& deck) {
  // Up twice: from item 1 round to "Compute with NEC.", above Quit.
  session.Keys("Up Up");
  if (!session.WaitFor(
          [&] { return session.ScreenWithColours().find("\x1b[44m Compute with NEC.") != std::string::npos; },
          std::chrono::seconds(10))) {
    ADD_FAILURE() << session.ScreenWithColours();
    return false;
  }
  session.Keys("Enter");
  if (!session.WaitFor([&] { return session.ScreenShows("The directory"); }, std::chrono::seconds(10))) {
    ADD_FAILURE() << session.Screen();
    return false;
  }
  session.Keys("Enter");
  if (!session.WaitFor([&] { return session.ScreenShows(deck); }, std::chrono::seconds(10))) {
    ADD_FAILURE() << session.Screen();
    return false;
  }
  session.Keys("Enter");
  return true;
}

// The only deck, long.nec, computed from the menu; true once nec2c runs and
// the progress screen counts seconds, with `engine` its process.
bool StartLongComputation(TerminalSession& session, const TempDir& dir, pid_t& engine) {
  if (!ChooseDeckToCompute(session, "long.nec")) return false;
  std::vector<pid_t> children;
  if (!session.WaitFor(
          [&] {
            children = ChildrenOf(session.ProgramPid());
            return !children.empty() && session.ScreenShows("Segments:  3000") &&
                   session.ScreenShows("Elapsed:   1 s");
          },
          std::chrono::seconds(20))) {
    ADD_FAILURE() << session.Screen();
    return false;
  }
  engine = children[0];
  EXPECT_TRUE(session.ScreenShows("Computing with NEC: long.nec")) << session.Screen();
  EXPECT_EQ(ReadFile("/proc/" + std::to_string(engine) + "/comm"), "nec2c\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.File("tmp")), fs::directory_iterator()), 1);
  return true;
}

TEST(RealTerminal, EscEndsALongComputationAndIsBackInTheMenuWithinASecond) {
  SKIP_WITHOUT_TMUX();
  TempDir dir;
  fs::create_directory(dir.File("tmp"));
  WriteLongDeck(dir);
  TerminalSession session(dir, 80, 25, "TMPDIR=" + ShellQuote(dir.File("tmp")));
  ASSERT_TRUE(session.WaitForMenu()) << session.Screen();
  pid_t engine = 0;
  ASSERT_TRUE(StartLongComputation(session, dir, engine));

  const auto escape = std::chrono::steady_clock::now();
  session.Keys("Escape");
  ASSERT_TRUE(session.WaitFor([&] { return session.ScreenShows("KORVANEX MODELLING FOR NEC"); },
                              std::chrono::seconds(5)))
      << session.Screen();
  const auto back = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - escape);
  std::printf("Esc to menu: %lld ms\n", static_cast<long long>(back.count()));
  EXPECT_LT(back.count(), 1000);
  // Ended and reaped (a zombie would still answer), its files removed.
  EXPECT_NE(kill(engine, 0), 0);
  EXPECT_EQ(errno, ESRCH);
  EXPECT_TRUE(ChildrenOf(session.ProgramPid()).empty());
  EXPECT_TRUE(fs::is_empty(dir.File("tmp")));

  session.Keys("Down Enter");  // the bar stayed on the item: Quit is below it
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
}

TEST(RealTerminal, ASignalDuringAComputationLeavesNoEngineAndNoFiles) {
  SKIP_WITHOUT_TMUX();
  TempDir dir;
  fs::create_directory(dir.File("tmp"));
  WriteLongDeck(dir);
  TerminalSession session(dir, 80, 25, "TMPDIR=" + ShellQuote(dir.File("tmp")));
  ASSERT_TRUE(session.WaitForMenu()) << session.Screen();
  pid_t engine = 0;
  ASSERT_TRUE(StartLongComputation(session, dir, engine));
  ASSERT_EQ(kill(session.ProgramPid(), SIGTERM), 0);
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 128 + SIGTERM);
  EXPECT_TRUE(fs::is_empty(dir.File("tmp")));
  // nec2c ends with the program (and init reaps it).
  EXPECT_TRUE(session.WaitFor([&] { return kill(engine, 0) != 0; }, std::chrono::seconds(5)));
}

// The terminal closed or the program told to end, with an unsaved wire and
// a model directory chosen in the run: the wire is kept as a rescue copy
// beside the configuration file, which keeps the directory, and the next
// start says where the copy is.
TEST(RealTerminal, AnEndingSignalLeavesARescueCopyThatTheNextStartReports) {
  SKIP_WITHOUT_TMUX();
  for (int sig : {SIGHUP, SIGTERM}) {
    TempDir dir;
    fs::create_directory(dir.File("models"));
    {
      TerminalSession session(dir, 80, 25);
      ASSERT_TRUE(session.WaitForMenu()) << strsignal(sig) << "\n" << session.Screen();
      session.Keys("Enter");  // "Load a model.": a directory without models, then N
      ASSERT_TRUE(session.WaitFor([&] { return session.ScreenShows("The directory where the file is situated"); },
                                  std::chrono::seconds(10)))
          << session.Screen();
      session.Keys("-l " + ShellQuote(dir.File("models")));
      session.Keys("Enter n");
      ASSERT_TRUE(session.WaitFor([&] { return session.ScreenShows("Add a major element."); },
                                  std::chrono::seconds(10)))
          << session.Screen();
      // A wire as in the in-memory tests. Nothing is typed after Esc until
      // it has acted, so that it is not read as the start of a longer key.
      for (const auto& [keys, next] : std::vector<std::pair<std::string, std::string>>{
               {"Down Down Enter Enter Enter", "Press <ESC> to finish"},
               {"1 Tab 0 Tab 0 Down 2 BTab 0 BTab 1 Escape", "Radius of wire at node 0"},
               {"Enter", "tapered"},
               {"Enter", "View model."}}) {
        session.Keys(keys);
        ASSERT_TRUE(session.WaitFor([&] { return session.ScreenShows(next); }, std::chrono::seconds(10)))
            << keys << "\n" << session.Screen();
      }

      ASSERT_EQ(kill(session.ProgramPid(), sig), 0);
      ASSERT_TRUE(session.WaitForExit()) << strsignal(sig) << "\n" << session.Screen();
      EXPECT_EQ(session.ExitStatus(), 128 + sig) << strsignal(sig);
      EXPECT_TRUE(session.ModesRestored()) << strsignal(sig);
    }
    EXPECT_EQ(ReadFile(dir.File("program/unnamed.rescue.he")).size(), 278u) << strsignal(sig);
    EXPECT_EQ(ReadFile(dir.File("program/unnamed.rescue.seg")).size(), 4u) << strsignal(sig);
    EXPECT_EQ(ReadFile(dir.File("program/KORVANEX.CFG")).rfind(dir.File("models") + "\r\n", 0), 0u) << strsignal(sig);

    TerminalSession again(dir, 80, 25);
    EXPECT_TRUE(again.WaitFor([&] { return again.ScreenShows(dir.File("program/unnamed.rescue.he")); },
                              std::chrono::seconds(20), [&] { again.Keys("F10"); }))
        << strsignal(sig) << "\n" << again.Screen();
  }
}

// The browser shows names as they are, wide characters included.
TEST(RealTerminal, TheBrowserShowsNamesThatAreNotAscii) {
  SKIP_WITHOUT_TMUX();
  TempDir dir;
  fs::create_directory(dir.File("models"));
  for (const char* name : {"\u5929\u7ebf.he", "Antenne-\u00e9t\u00e9.he"}) std::ofstream(dir.File("models/") + name) << "x";
  TerminalSession session(dir, 80, 25);
  ASSERT_TRUE(session.WaitForMenu()) << session.Screen();
  session.Keys("Enter");
  ASSERT_TRUE(session.WaitFor([&] { return session.ScreenShows("The directory where the file is situated"); },
                              std::chrono::seconds(10)))
      << session.Screen();
  session.Keys("-l " + ShellQuote(dir.File("models")));
  session.Keys("Enter");
  ASSERT_TRUE(session.WaitFor([&] { return session.ScreenShows("Number of files : 2"); }, std::chrono::seconds(10)))
      << session.Screen();
  EXPECT_TRUE(session.ScreenShows(" Antenne-\u00e9t\u00e9.he        \u5929\u7ebf.he")) << session.Screen();
  session.Keys("Escape");
}

TEST(RealTerminal, SmallTerminalIsAskedToGrowAndTheProgramGoesOn) {
  SKIP_WITHOUT_TMUX();
  TempDir dir;
  TerminalSession session(dir, 80, 20);
  ASSERT_TRUE(session.WaitFor([&] { return session.ScreenShows("Please enlarge the terminal to 80 x 25"); },
                              std::chrono::seconds(20), [&] { session.Keys("Space"); }))
      << session.Screen();
  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitForMenu()) << session.Screen();
  EXPECT_FALSE(session.ScreenShows("Please enlarge")) << session.Screen();
  session.Keys("Up Enter");
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
}

// At 40 x 10 the whole request shows, broken between words, and what is
// typed meanwhile reaches the menu once the terminal is large enough: Up
// and Enter choose Quit.
TEST(RealTerminal, KeysTypedWhileTheTerminalIsTooSmallAreKept) {
  SKIP_WITHOUT_TMUX();
  TempDir dir;
  // On the menu (the title picture asks for a larger terminal as well, and
  // keeps its keys too), the terminal is made too small.
  TerminalSession session(dir, 80, 25);
  ASSERT_TRUE(session.WaitForMenu()) << session.Screen();
  session.Resize(40, 10);
  ASSERT_TRUE(session.WaitFor([&] { return session.ScreenShows("(it is 40 x 10 now)."); },
                              std::chrono::seconds(20)))
      << session.Screen();
  EXPECT_EQ(session.Screen().rfind("Please enlarge the terminal to 80 x 25\n(it is 40 x 10 now).\n", 0), 0u)
      << session.Screen();
  session.Keys("Up Enter");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(fs::exists(session.Dir() + "/status")) << "keys acted on while the grid was not shown";
  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
}

// The pictures of a computed deck in an 80 x 25 terminal: each keeps its
// heading, figures and keys as terminal text below the line art.
TEST(RealTerminal, ThePicturesOfTheResultsKeepTheirTextsAndKeysInASmallTerminal) {
  SKIP_WITHOUT_TMUX();
  TempDir dir;
  std::ofstream(dir.File("dipole.nec"), std::ios::binary)
      << "CM Half-wave dipole\r\nCE\r\nGW 1 11 0 0 -2.5 0 0 2.5 0.001\r\nGE 0\r\nFR 0 1 0 0 29 0\r\n"
         "EX 0 1 6 0 1 0\r\nRP 0 1 73 1000 90 0 0 5\r\nEN\r\n";
  TerminalSession session(dir, 80, 25);
  ASSERT_TRUE(session.WaitForMenu()) << session.Screen();
  auto shows = [&](std::initializer_list<const char*> texts) { return session.WaitForAll(texts); };
  ASSERT_TRUE(ChooseDeckToCompute(session, "dipole.nec"));
  ASSERT_TRUE(shows({"NEC results: dipole.nec", "<P>attern"})) << session.Screen();
  session.Keys("p");
  ASSERT_TRUE(shows({"Pattern at 29.000 MHz; 0 dB = 2.13 dBi", "theta = 90.00 deg: max 2.13 dBi",
                     "<PgUp/PgDn> previous/next cut", "<Esc> Finish"}))
      << session.Screen();
  // After Esc the results screen is waited for: Esc and a key at once read
  // as one Alt chord.
  auto back = [&] {
    session.Keys("Escape");
    return shows({"NEC results: dipole.nec", "<P>attern"});
  };
  ASSERT_TRUE(back()) << session.Screen();
  session.Keys("c");
  ASSERT_TRUE(shows({"|I|/max 0", "+ feed", "<P>erspective; <F>it; <F1> help; colours: current magnitude"})) << session.Screen();
  ASSERT_TRUE(back()) << session.Screen();
  // Start, stop, steps, and no gain and F/B at each step.
  session.Keys("w Enter Enter Enter Enter");
  // The sweep's heading, figures, scales and keys each whole on a row of its own.
  ASSERT_TRUE(shows({"\nSweep of dipole.nec: 21 frequencies, reference 50.00 ohms\nHalf-wave dipole\n",
                     "\nlowest VSWR 1.439 at 29.0000 MHz\nVSWR <= 2: 28.2259 to 29.7501 MHz, 1.5241 MHz wide\n",
                     "\nVSWR 1 (foot) to 9 (head), dotted every 2 from 2, 2 green\n",
                     "\nR ohms X ohms -152 (foot) to 147 (head), dotted every 100, 0 light\n",
                     "\nKEYS:  <T>able; <S>mith chart; <E>xport .s1p; <F1> help; <Esc> Finish\n"}))
      << session.Screen();
  session.Keys("t");
  ASSERT_TRUE(shows({"NEC sweep: dipole.nec", "Lowest VSWR 1.439 at 29.000 MHz"})) << session.Screen();
  session.Keys("Escape");
  ASSERT_TRUE(shows({"<S>mith chart"})) << session.Screen();
  ASSERT_TRUE(back()) << session.Screen();
  session.Keys("Escape");
  ASSERT_TRUE(shows({"KORVANEX MODELLING FOR NEC"})) << session.Screen();
  session.Keys("Down Enter");
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
}

// The sweep plot's frequencies each stand over their grid line, the polar
// plot with T keeps both its key lines, at 80 x 25 and at 120 x 40.
TEST(RealTerminal, LabelsStandUnderTheirGridLinesAndThePolarPlotKeepsItsKeys) {
  SKIP_WITHOUT_TMUX();
  for (const auto& [columns, rows] : {std::pair{80, 25}, std::pair{120, 40}}) {
    SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
    TempDir dir;
    std::ofstream(dir.File("dipole.nec"), std::ios::binary)
        << "CM Half-wave dipole\r\nCE\r\nGW 1 11 0 0 -2.5 0 0 2.5 0.001\r\nGE 0\r\nFR 0 1 0 0 29 0\r\n"
           "EX 0 1 6 0 1 0\r\nRP 0 1 73 1000 90 0 0 5\r\nRP 0 73 1 1000 0 0 5 0\r\nEN\r\n";
    TerminalSession session(dir, columns, rows);
    ASSERT_TRUE(session.WaitForMenu()) << session.Screen();
    auto shows = [&](std::initializer_list<const char*> texts) { return session.WaitForAll(texts); };
    ASSERT_TRUE(ChooseDeckToCompute(session, "dipole.nec"));
    ASSERT_TRUE(shows({"NEC results: dipole.nec", "tag 1, segment 6 (NEC segment 6):"})) << session.Screen();
    session.Keys("p t");
    ASSERT_TRUE(shows({"theta = 90.00 deg: max 2.13 dBi", "phi = 0.00 deg: max 2.13 dBi",
                       "<PgUp/PgDn> previous/next cut; <T>wo cuts together or one",
                       "<L>og or linear dB scale; rings in dB below 0 dB; <F1> help; <Esc> Finish"}))
        << session.Screen();
    // The ring and axis labels stand in the picture, among its dots.
    const std::string polar = session.Screen();
    EXPECT_NE(polar.find("90"), std::string::npos);
    EXPECT_NE(polar.find("-10"), std::string::npos) << polar;
    session.Keys("Escape");
    ASSERT_TRUE(shows({"NEC results: dipole.nec"})) << session.Screen();
    session.Keys("w Enter Enter Enter Enter");
    ASSERT_TRUE(shows({"31.900", "<T>able; <S>mith chart"})) << session.Screen();
    // The row of frequencies under the lower panel, whose last row is above
    // it: that row's first and last dots are the panel's sides, the grid
    // lines stand a quarter of the way apart between them.
    std::vector<std::u32string> lines;
    std::istringstream screen(session.Screen());
    for (std::string line; std::getline(screen, line);) lines.push_back(DecodeUtf8(line));
    size_t labels = 0;
    while (labels < lines.size() && lines[labels].find(U"31.900") == std::u32string::npos) ++labels;
    ASSERT_TRUE(labels > 0 && labels < lines.size());
    const std::u32string& above = lines[labels - 1];
    auto isDots = [](char32_t c) { return c >= 0x2801 && c <= 0x28FF; };
    int left = 0, right = static_cast<int>(above.size()) - 1;
    while (left < right && !isDots(above[static_cast<size_t>(left)])) ++left;
    while (right > left && !isDots(above[static_cast<size_t>(right)])) --right;
    ASSERT_GT(right - left, 40);
    std::vector<double> uprights;
    for (int i = 0; i < 5; ++i) uprights.push_back(left + (right - left) * i / 4.0);
    const char* frequencies[] = {"26.100", "27.550", "29.000", "30.450", "31.900"};
    for (int i = 0; i < 5; ++i) {
      const size_t at = lines[labels].find(DecodeUtf8(frequencies[i]));
      ASSERT_NE(at, std::u32string::npos) << frequencies[i];
      const double centre = static_cast<double>(at) + 2.5;  // six characters
      // The first and last frequencies name the sweep's ends, drawn two
      // pixels inside the sides: half a column more is allowed there.
      const double allowed = i == 0 || i == 4 ? 1.5 : 1.0;
      EXPECT_NEAR(centre, uprights[static_cast<size_t>(i)], allowed) << frequencies[i];
    }
    session.Keys("Escape");
    ASSERT_TRUE(shows({"NEC results: dipole.nec"})) << session.Screen();
    session.Keys("Escape");
    ASSERT_TRUE(shows({"KORVANEX MODELLING FOR NEC"})) << session.Screen();
    session.Keys("Down Enter");
    ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  }
}

}  // namespace
