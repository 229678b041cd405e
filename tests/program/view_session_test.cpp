// The real program shows a view in a real terminal (a tmux pane) and in a
// window (on Xvfb): it appears, its keys act, and Esc brings the menu back
// as it was. With a window the terminal keeps its text. These tests wait for real time, polling with a bound.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "tests/support/console_fixture.h"
#include "tests/support/shell_commands.h"
#include "tests/support/framebuffer_probe.h"
#include "tests/support/png_probe.h"
#include "tests/support/virtual_display.h"

namespace {

namespace fs = std::filesystem;

// build/korvanex in a detached pane of a tmux server of its own.
class Pane {
 public:
  Pane(const TempDir& dir, const std::string& environment, const std::string& options,
       const std::string& moreSettings = "")
      : dir_(dir.Path()) {
    fs::copy_file(KORVANEX_EXECUTABLE, dir_ + "/korvanex");
    std::ofstream(dir_ + "/tmux.conf") << "set -g status off\nset -g default-terminal tmux-256color\n"
                                       << moreSettings;
    std::string script = "cd " + ShellQuote(dir_) + " && env " + environment +
                         " LANG=C.UTF-8 sh -c 'echo $$ > pid; exec ./korvanex " + options +
                         "'; echo $? > status; exec sleep 600";
    Tmux("-f " + ShellQuote(dir_ + "/tmux.conf") + " new-session -d -x 80 -y 25 " + ShellQuote(script));
  }
  ~Pane() { StopTmuxServer(dir_ + "/tmux.socket"); }

  std::string Text() { return CommandOutput(Command("capture-pane -p")); }
  std::string TextWithColours() { return CommandOutput(Command("capture-pane -p -e")); }
  bool Shows(const std::string& text) { return Text().find(text) != std::string::npos; }
  void Keys(const std::string& keys) { Tmux("send-keys " + keys); }
  void Resize(int columns, int rows) {
    Tmux("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
  }
  // The tmux command line of this pane's server.
  std::string Command(const std::string& args) {
    return "tmux -S " + ShellQuote(dir_ + "/tmux.socket") + " " + args + " 2>/dev/null";
  }
  pid_t ProgramPid() {
    std::ifstream in(dir_ + "/pid");
    long pid = 0;
    in >> pid;
    return static_cast<pid_t>(pid);
  }

  bool WaitFor(const std::function<bool()>& done, const std::function<void()>& nudge = {}) {
    return PollUntil(done, std::chrono::seconds(20), nudge);
  }
  bool WaitForText(const std::string& text) {
    return WaitFor([&] { return Shows(text); });
  }
  // Past the title (a space ends it; on the menu a space only beeps).
  bool WaitForMenu() {
    return WaitFor([&] { return Shows("KORVANEX MODELLING FOR NEC"); }, [&] { Keys("Space"); });
  }
  // "Add a major element.": the proposed length, two nodes, node 1 at z = 1,
  // the proposed radii.
  bool AddVerticalWire() {
    Keys("Down Down Enter");
    if (!WaitForText("New nominal segment length")) return false;
    Keys("Enter");
    if (!WaitForText("Number of nodes")) return false;
    Keys("Enter");
    if (!WaitForText("Press <ESC> to finish")) return false;
    Keys("Down Tab Tab 1 Tab Escape");
    if (!WaitForText("Radius of wire at node 0")) return false;
    Keys("Enter");
    if (!WaitForText("tapered")) return false;
    Keys("Enter");
    return WaitForText("View model.");
  }

 private:
  void Tmux(const std::string& args) { (void)std::system(Command(args).c_str()); }
  std::string dir_;
};

bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// Braille dots of the line art (U+2800 to U+28FF, UTF-8 E2 A0..A3 xx).
bool ShowsLineArt(const std::string& text) {
  for (size_t i = 0; i + 2 < text.size(); ++i)
    if (text[i] == '\xE2' && (static_cast<unsigned char>(text[i + 1]) & 0xFC) == 0xA0 && text.compare(i, 3, "\u2800") != 0)
      return true;
  return false;
}

// The last non-blank row of the pane that holds line art.
int LastLineArtRow(const std::string& text) {
  int row = 0, last = -1;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (ShowsLineArt(text.substr(start, end - start))) last = row;
    ++row;
    start = end + 1;
  }
  return last;
}

// The bar of the menu on "Add a major element." (white on blue), where a
// view leaves it.
bool MenuBackWithItsColours(Pane& pane) {
  return pane.TextWithColours().find("\x1b[97m\x1b[44m Add a major element.") != std::string::npos;
}

TEST(ViewSession, TheViewAppearsInTheTerminalItsKeysActAndEscReturnsToTheMenu) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed: the terminal view cannot be tested";
  TempDir dir;
  Pane pane(dir, "-u DISPLAY -u WAYLAND_DISPLAY", "--graphics=terminal");
  ASSERT_TRUE(pane.WaitForMenu()) << pane.Text();
  ASSERT_TRUE(pane.AddVerticalWire()) << pane.Text();
  std::string menu = pane.Text();

  pane.Keys("Down Enter");  // the bar was on "View a major element."
  ASSERT_TRUE(pane.WaitFor([&] { return !pane.Shows("KORVANEX MODELLING FOR NEC"); })) << pane.Text();
  std::string picture;
  ASSERT_TRUE(pane.WaitFor([&] {
    picture = pane.TextWithColours();
    return ShowsLineArt(picture);
  })) << pane.Text();

  pane.Keys("X");
  EXPECT_TRUE(pane.WaitFor([&] { return pane.TextWithColours() != picture; })) << "X changed nothing";
  std::string along = pane.TextWithColours();
  pane.Keys("C");
  EXPECT_TRUE(pane.WaitFor([&] { return pane.TextWithColours() != along; })) << "C changed nothing";

  pane.Keys("Escape");
  ASSERT_TRUE(pane.WaitFor([&] { return MenuBackWithItsColours(pane); })) << pane.TextWithColours();
  EXPECT_EQ(pane.Text(), menu);
}

TEST(ViewSession, TheKeyHelpIsTerminalTextAndTheTypedNumberShows) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed: the terminal view cannot be tested";
  TempDir dir;
  Pane pane(dir, "-u DISPLAY -u WAYLAND_DISPLAY", "--graphics=terminal");
  ASSERT_TRUE(pane.WaitForMenu()) << pane.Text();
  ASSERT_TRUE(pane.AddVerticalWire()) << pane.Text();
  pane.Keys("Down Enter");  // "View model.", below the bar on "View a major element."
  for (const char* help : {"rotates/shifts object left/right/up/down", "<+/-> zoom in/out; <Esc> Finish",
                           "<S>how Major Element no.", "<C>olour; <P>erspective; <F>it; <F1> help"})
    EXPECT_TRUE(pane.WaitForText(help)) << help << "\n" << pane.Text();
  EXPECT_TRUE(pane.Shows("MENU:"));
  EXPECT_TRUE(ShowsLineArt(pane.Text())) << pane.Text();
  pane.Keys("S 1 2");
  EXPECT_TRUE(pane.WaitForText("Show Major Element no. (0 to 0): 12 ")) << pane.Text();
  EXPECT_TRUE(pane.Shows("<Enter> shows; <Esc> keeps")) << pane.Text();
  pane.Keys("Escape");
  EXPECT_TRUE(pane.WaitForText("<S>how Major Element no.")) << pane.Text();
  // In a larger terminal the prompt shows as well, and F1 lists the view's keys.
  pane.Resize(120, 40);
  pane.Keys("S 3");
  EXPECT_TRUE(pane.WaitForText("Show Major Element no. (0 to 0): 3 ")) << pane.Text();
  pane.Keys("Escape F1");
  EXPECT_TRUE(pane.WaitForText("F, Home")) << pane.Text();
  EXPECT_TRUE(pane.Shows("Esc returns to where you were.")) << pane.Text();
  pane.Keys("Escape");
  EXPECT_TRUE(pane.WaitFor([&] { return !pane.Shows("Esc returns to where") && pane.Shows("MENU:"); }))
      << pane.Text();
  pane.Keys("Escape");
  EXPECT_TRUE(pane.WaitForText("View model.")) << pane.Text();
}

TEST(ViewSession, TheViewUsesOnlyTheColoursTheTerminalDescriptionHas) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed: the terminal view cannot be tested";
  for (const char* term : {"xterm", "vt100"}) {
    SCOPED_TRACE(term);
    TempDir dir;
    Pane pane(dir, std::string("-u DISPLAY -u WAYLAND_DISPLAY -u COLORTERM TERM=") + term, "--graphics=terminal");
    ASSERT_TRUE(pane.WaitForMenu()) << pane.Text();
    ASSERT_TRUE(pane.AddVerticalWire()) << pane.Text();
    pane.Keys("Down Enter");
    ASSERT_TRUE(pane.WaitFor([&] { return ShowsLineArt(pane.Text()) && pane.Shows("<+/-> zoom in/out"); }))
        << pane.Text();
    std::string coloured = pane.TextWithColours();
    EXPECT_EQ(coloured.find("38;2;"), std::string::npos) << "24-bit colour";
    EXPECT_EQ(coloured.find("38;5;"), std::string::npos) << "256 colours";
    EXPECT_EQ(coloured.find("\x1b[9"), std::string::npos) << "16 colours";
    bool yellow = coloured.find("\x1b[33m") != std::string::npos;
    EXPECT_EQ(yellow, std::string(term) == "xterm") << "the wire is yellow where colours are known";
    pane.Keys("Escape");
    EXPECT_TRUE(pane.WaitForText("View model.")) << pane.Text();
  }
}

TEST(ViewSession, AResizeOrAContinueRepaintsTheViewAtOnce) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed: the terminal view cannot be tested";
  TempDir dir;
  Pane pane(dir, "-u DISPLAY -u WAYLAND_DISPLAY", "--graphics=terminal");
  ASSERT_TRUE(pane.WaitForMenu()) << pane.Text();
  ASSERT_TRUE(pane.AddVerticalWire()) << pane.Text();
  pane.Keys("Down Enter");
  ASSERT_TRUE(pane.WaitForText("<+/-> zoom in/out")) << pane.Text();
  // Larger: the picture grows into the new rows, without a key.
  pane.Resize(120, 40);
  EXPECT_TRUE(pane.WaitFor([&] { return LastLineArtRow(pane.Text()) > 30; })) << pane.Text();
  // Smaller: nothing of the larger picture is left behind.
  pane.Resize(80, 25);
  EXPECT_TRUE(pane.WaitFor([&] {
    std::string text = pane.Text();
    return LastLineArtRow(text) < 22 && text.find("<+/-> zoom in/out") != std::string::npos &&
           text.find("\xE2\xA0", text.find("<S>how")) == std::string::npos;
  })) << pane.Text();
  // Too small: the request, as on the text screen; then the view again.
  pane.Resize(60, 20);
  EXPECT_TRUE(pane.WaitFor([&] { return pane.Shows("Please enlarge the terminal") && !ShowsLineArt(pane.Text()); }))
      << pane.Text();
  pane.Resize(80, 25);
  EXPECT_TRUE(pane.WaitFor([&] { return ShowsLineArt(pane.Text()) && !pane.Shows("Please enlarge"); }))
      << pane.Text();
  // Stopped and continued: the view is back without a key.
  pid_t pid = pane.ProgramPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGTSTP), 0);
  EXPECT_TRUE(pane.WaitFor([&] { return !ShowsLineArt(pane.Text()); })) << "the stop gave the terminal back";
  ASSERT_EQ(kill(pid, SIGCONT), 0);
  EXPECT_TRUE(pane.WaitFor([&] { return ShowsLineArt(pane.Text()) && pane.Shows("<+/-> zoom in/out"); }))
      << pane.Text();
  pane.Keys("Escape");
  EXPECT_TRUE(pane.WaitForText("View model.")) << pane.Text();
}

TEST(ViewSession, InsideTmuxImagesGoThroughToAnOuterTerminalThatHasThem) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed: the terminal view cannot be tested";
  TempDir dir;
  // The program's tmux passes sequences through; its client is a terminal
  // that calls itself kitty (a pane of a second tmux, which records what the
  // client writes to it).
  Pane pane(dir, "-u DISPLAY -u WAYLAND_DISPLAY", "--graphics=terminal", "set -g allow-passthrough on\n");
  std::string terminfo = dir.Path() + "/terminfo";
  ASSERT_EQ(std::system(("infocmp -x xterm-256color | sed 's/^xterm-256color|/xterm-kitty|/' | tic -x -o " +
                         ShellQuote(terminfo) + " - 2>/dev/null")
                            .c_str()),
            0);
  const std::string outerSocket = dir.Path() + "/outer.socket";
  std::string outer = "tmux -S " + ShellQuote(outerSocket) + " ";
  // The outer server ends first and is waited for, also when an assertion
  // ends the test early.
  struct StopOuter {
    std::string Socket;
    ~StopOuter() { StopTmuxServer(Socket); }
  } stopOuter{outerSocket};
  std::string client = "env -u TMUX TERM=xterm-kitty TERMINFO=" + ShellQuote(terminfo) + " " +
                       pane.Command("attach").substr(0, pane.Command("attach").find(" 2>"));
  ASSERT_EQ(std::system((outer + "-f /dev/null new-session -d -x 80 -y 25 " + ShellQuote(client)).c_str()), 0);
  (void)std::system((outer + "pipe-pane -o " + ShellQuote("cat >> " + ShellQuote(dir.Path() + "/client.raw"))).c_str());
  auto clientBytes = [&] {
    std::ifstream in(dir.Path() + "/client.raw", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  ASSERT_TRUE(pane.WaitForMenu()) << pane.Text();
  ASSERT_TRUE(pane.AddVerticalWire()) << pane.Text();
  pane.Keys("Down Enter");
  EXPECT_TRUE(pane.WaitForText("<+/-> zoom in/out; <Esc> Finish")) << pane.Text();
  EXPECT_TRUE(pane.WaitFor([&] { return clientBytes().find("\x1b_Ga=T") != std::string::npos; }))
      << "no kitty image reached the outer terminal";
  EXPECT_FALSE(ShowsLineArt(pane.Text())) << pane.Text();
  pane.Keys("Escape");
  EXPECT_TRUE(pane.WaitForText("View model.")) << pane.Text();
}

// Row `row` (from 1) of a pane's text.
std::string Line(const std::string& text, int row) {
  std::istringstream lines(text);
  std::string line;
  for (int k = 0; k < row && std::getline(lines, line); ++k) {
  }
  return line;
}

int FileCount(const std::string& directory) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(directory)) count += entry.is_regular_file();
  return count;
}

// The program on a display of its own, every picture it shows also
// written into dir/shots.
struct WindowedRun {
  explicit WindowedRun(const std::string& options) : shots(dir.Path() + "/shots") {
    started = display.Start();
    fs::create_directory(shots);
    if (started)
      pane = std::make_unique<Pane>(dir, "DISPLAY=" + display.Name(), options + " --snapshots=" + ShellQuote(shots));
  }
  int Snapshots() const { return FileCount(shots); }

  VirtualDisplay display;
  TempDir dir;
  std::string shots;
  bool started = false;
  std::unique_ptr<Pane> pane;
};

TEST(ViewSession, TheViewAppearsInAWindowAndTheTerminalKeepsItsText) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed: the program cannot be run";
  if (!VirtualDisplay::Available()) GTEST_SKIP() << "Xvfb is not installed: the window cannot be tested";
  WindowedRun run("--graphics=window");
  ASSERT_TRUE(run.started);
  Pane& pane = *run.pane;
  const std::string& shots = run.shots;
  ASSERT_TRUE(pane.WaitForMenu()) << pane.Text();
  auto frame = std::make_unique<Framebuffer>();
  ASSERT_TRUE(ReadSnapshot(shots + "/frame-000001.png", *frame));
  EXPECT_GT(FindColour(*frame, 14, 0, 0, 639, 100).Count, 500) << "the title's name";

  ASSERT_TRUE(pane.AddVerticalWire()) << pane.Text();
  int before = run.Snapshots();
  pane.Keys("Down Enter X");
  ASSERT_TRUE(pane.WaitFor([&] { return run.Snapshots() >= before + 2; }));
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%06d.png", before + 2);
  ASSERT_TRUE(pane.WaitFor([&] { return ReadSnapshot(shots + name, *frame); }));
  PixelBox wire = FindColour(*frame, 14, 1, 1, 638, 442);
  EXPECT_EQ(wire.Left, 320);
  EXPECT_EQ(wire.Right, 320);
  EXPECT_FALSE(ShowsLineArt(pane.Text())) << "no picture in the terminal";

  pane.Keys("Escape");
  ASSERT_TRUE(pane.WaitFor([&] { return MenuBackWithItsColours(pane); })) << pane.TextWithColours();
}

// The X server ends while the model is shown in its window: the program
// notices, says so on row 24 and goes back to the menu with the model; the
// next view is drawn in the terminal.
TEST(ViewSession, ALostDisplayEndsTheWindowViewAndTheNextViewIsInTheTerminal) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed: the program cannot be run";
  if (!VirtualDisplay::Available()) GTEST_SKIP() << "Xvfb is not installed: the window cannot be tested";
  WindowedRun run("");
  ASSERT_TRUE(run.started);
  Pane& pane = *run.pane;
  ASSERT_TRUE(pane.WaitForMenu()) << pane.Text();
  ASSERT_TRUE(pane.AddVerticalWire()) << pane.Text();
  int before = run.Snapshots();
  pane.Keys("Down Enter");  // "View model."
  ASSERT_TRUE(pane.WaitFor([&] { return run.Snapshots() > before; }));

  run.display.Stop();
  ASSERT_TRUE(pane.WaitForText("# The window's display was lost")) << pane.Text();
  EXPECT_EQ(Line(pane.Text(), 24).rfind("# The window's display was lost", 0), 0u) << pane.Text();
  pane.Keys("Space");
  ASSERT_TRUE(pane.WaitFor([&] { return MenuBackWithItsColours(pane); })) << pane.TextWithColours();
  EXPECT_TRUE(pane.Shows("View model.")) << "the model is kept";
  EXPECT_FALSE(fs::exists(run.dir.File("status"))) << "the program still runs";

  // From "Add a major element." down to "View model.".
  pane.Keys("Down Down Down Down Down Down Down Down Down Enter");
  ASSERT_TRUE(pane.WaitFor([&] { return !pane.Shows("KORVANEX MODELLING FOR NEC"); })) << pane.Text();
  ASSERT_TRUE(pane.WaitFor([&] { return pane.Text().find_first_not_of(" \n") != std::string::npos; }));
  pane.Keys("Escape");
  ASSERT_TRUE(pane.WaitFor([&] { return MenuBackWithItsColours(pane); })) << pane.TextWithColours();
  EXPECT_FALSE(fs::exists(run.dir.File("status")));
}

// DISPLAY names a display nobody answers on: the title is drawn in the
// terminal; asked for a window, the program says why there is none.
TEST(ViewSession, AnUnreachableDisplayLeavesGraphicsToTheTerminal) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed: the program cannot be run";
  {
    TempDir dir;
    Pane pane(dir, "DISPLAY=:1999", "");
    ASSERT_TRUE(pane.WaitFor([&] { return pane.Text().find_first_not_of(" \n") != std::string::npos; }));
    EXPECT_FALSE(pane.Shows("KORVANEX MODELLING FOR NEC")) << "the title was not seen: " << pane.Text();
    ASSERT_TRUE(pane.WaitForMenu()) << pane.Text();
  }
  TempDir dir;
  Pane pane(dir, "DISPLAY=:1999", "--graphics=window");
  ASSERT_TRUE(pane.WaitFor([&] { return fs::exists(dir.File("status")); })) << pane.Text();
  EXPECT_TRUE(pane.Shows("# Graphics initialization failure!")) << pane.Text();
  EXPECT_TRUE(pane.Shows("# No window can be shown: the display \":1999\" cannot be reached.")) << pane.Text();
}

}  // namespace
