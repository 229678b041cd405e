// The installed program: cmake --install into a temporary prefix, the
// manual page, the Debian package, and settings kept in the user's folder
// when the program's directory cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/console_fixture.h"
#include "tests/support/shell_commands.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps CRLF line ends, which the check of the settings file relies on. A file that
// cannot be opened gives an empty string and no error.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every "--name" a text mentions, or with `withValues` every
// "--name=value" whose value is a word of its own (not a placeholder such
// as DIR); the page writes its hyphens as \-.
std::set<std::string> OptionNames(std::string text, bool withValues = false) {
  // This must come before the search: the page writes an option as \-\-help, in which the pattern
  // would find no pair of adjacent hyphens.
  text = std::regex_replace(text, std::regex("\\\\-"), "-");
  std::set<std::string> names;
  // Only lower-case values match, so with values --graphics=window is taken whole and
  // --snapshots=DIR is passed over. Without them the two give --graphics and --snapshots.
  const std::regex option(withValues ? "--[a-z][a-z0-9-]*=[a-z][a-z0-9-]*" : "--[a-z][a-z0-9-]*");
  for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it) {
    names.insert(it->str());
  }
  return names;
}

// Runs `command` through the shell; its status, and what it wrote on each
// stream in `out` and `err`.
int RunShell(const std::string& command, std::string& out, std::string& err, const TempDir& dir) {
  // The redirections are added at the end of the text, so in a pipeline or an && chain they apply
  // to the last command alone. Each call overwrites the two files of the call before.
  const int status = std::system((command + " >" + ShellQuote(dir.File("run.out")) + " 2>" +
                                  ShellQuote(dir.File("run.err")))
                                     .c_str());
  out = ReadText(dir.File("run.out"));
  err = ReadText(dir.File("run.err"));
  // A shell that did not exit normally gives -1, which no exit status can equal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every name of `names` is in `within`.
void ExpectAllIn(const std::set<std::string>& names, const std::set<std::string>& within,
                 const char* fault) {
  for (const std::string& name : names) EXPECT_TRUE(within.count(name)) << name << fault;
}

// The options are compared in both directions, but values only from the help to the page, so the
// page is free to show further sample values.
TEST(ManualPage, NamesEveryOptionOfTheHelpAndNoOther) {
  TempDir dir;
  std::string help, err;
  ASSERT_EQ(RunShell(ShellQuote(KORVANEX_EXECUTABLE) + " --help", help, err, dir), 0);
  const std::string page = ReadText(KORVANEX_SOURCE_DIR "/docs/korvanex.1");
  // Two empty sets would pass every comparison below; this makes sure that options were really
  // found.
  ASSERT_GE(OptionNames(help).size(), 4u) << help;
  const char* missing = " is in --help: describe it in docs/korvanex.1 too";
  ExpectAllIn(OptionNames(help), OptionNames(page), missing);
  ExpectAllIn(OptionNames(page), OptionNames(help), " is in docs/korvanex.1 but no longer in --help");
  ExpectAllIn(OptionNames(help, true), OptionNames(page, true), missing);
}

TEST(Install, FilesGoUnderThePrefixAndThePageRendersCleanly) {
  TempDir dir;
  const std::string prefix = dir.File("prefix");
  std::string out, err;
  ASSERT_EQ(RunShell(ShellQuote(CMAKE_COMMAND) + " --install " + ShellQuote(KORVANEX_BUILD_DIR) +
                    " --prefix " + ShellQuote(prefix),
                out, err, dir),
            0)
      << err;
  for (const char* file : {"bin/korvanex", "share/man/man1/korvanex.1",
                           "share/doc/korvanex/README.md", "share/doc/korvanex/LICENSE"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix + "/" + file)) << file;
  }
  const std::string page = ShellQuote(prefix + "/share/man/man1/korvanex.1");
  // The fixed width keeps the layout independent of the terminal. Formatting warnings go to the
  // error stream and need not change the status, so the stream is checked for being empty as well.
  EXPECT_EQ(RunShell("MANWIDTH=80 man --warnings=w -l " + page, out, err, dir), 0) << err;
  EXPECT_EQ(err, "");
  EXPECT_NE(out.find("--compute=DECK.nec"), std::string::npos) << out;
  // With -z groff formats the page and prints nothing, so whatever arrives on the error stream is
  // a complaint.
  EXPECT_EQ(RunShell("groff -ww -man -Tutf8 -z " + page, out, err, dir), 0);
  EXPECT_EQ(err, "");
}

// A batch call maps neither the window nor the picture libraries: the
// program does not link them, and --version loads none.
TEST(Executable, BatchCallsLoadNoWindowOrPictureLibrary) {
  TempDir dir;
  std::string needed, err;
  ASSERT_EQ(RunShell("readelf -d " + ShellQuote(KORVANEX_EXECUTABLE) + " | grep NEEDED", needed, err, dir), 0);
  std::string version, loaded;
  ASSERT_EQ(RunShell("LD_DEBUG=libs " + ShellQuote(KORVANEX_EXECUTABLE) + " --version", version, loaded, dir), 0);
  EXPECT_NE(loaded.find("libc.so.6"), std::string::npos) << "LD_DEBUG shows what is loaded: " << loaded;
  for (const char* library : {"libSDL2", "libchafa", "libX11", "libglib"}) {
    EXPECT_EQ(needed.find(library), std::string::npos) << library << " linked:\n" << needed;
    EXPECT_EQ(loaded.find(library), std::string::npos) << library << " loaded by --version";
  }
}

TEST(DebianPackage, ControlDataAndFiles) {
  TempDir dir;
  std::string out, err;
  ASSERT_EQ(RunShell("cd " + ShellQuote(KORVANEX_BUILD_DIR) + " && " + ShellQuote(CPACK_COMMAND) +
                    " -G DEB -B " + ShellQuote(dir.Path()),
                out, err, dir),
            0)
      << out << err;
  const std::string deb = dir.File(std::string("korvanex_") + KORVANEX_VERSION + "_amd64.deb");
  ASSERT_TRUE(fs::is_regular_file(deb)) << out;
  ASSERT_EQ(RunShell("dpkg-deb -f " + ShellQuote(deb) + " Package Version", out, err, dir), 0) << err;
  EXPECT_EQ(out, std::string("Package: korvanex\nVersion: ") + KORVANEX_VERSION + "\n");
  ASSERT_EQ(RunShell("dpkg-deb -f " + ShellQuote(deb) + " Description", out, err, dir), 0) << err;
  EXPECT_EQ(out,
            "wire models of antennas written out as NEC-2 input decks\n"
            " A keyboard-driven, full-screen 80 x 25 text program in which antenna engineers\n"
            " build wire models (tapered wires, meshed plates, rigid copies), look at them\n"
            " as a 3-D wire frame and write them out as NEC-2 input decks for nec2c.\n");
  std::string depends;
  ASSERT_EQ(RunShell("dpkg-deb -f " + ShellQuote(deb) + " Depends", depends, err, dir), 0) << err;
  std::set<std::string> named;
  const std::regex package("(?:^|, )([a-z0-9][a-z0-9.+-]*)");
  for (std::sregex_iterator it(depends.begin(), depends.end(), package), end; it != end; ++it) {
    named.insert((*it)[1]);
  }
  // The window and picture libraries are loaded at need, unseen by
  // dpkg-shlibdeps: the line names them itself.
  for (const char* needed : {"hershey-fonts-data", "console-setup-linux", "nec2c", "libsdl2-2.0-0", "libchafa0",
                             "libx11-6"}) {
    EXPECT_TRUE(named.count(needed)) << needed << " missing from " << depends;
  }
  // Every library the program links comes from a package the line names.
  std::string libraries;
  RunShell("readelf -d " + ShellQuote(KORVANEX_EXECUTABLE) +
          " | sed -n 's/.*Shared library: \\[\\(.*\\)\\]/\\1/p'",
      libraries, err, dir);
  std::istringstream sonames(libraries);
  int checked = 0;
  for (std::string soname; std::getline(sonames, soname);) {
    std::string owners;
    RunShell("dpkg -S " + ShellQuote("*/" + soname) + " | sed 's/[:,].*//'", owners, err, dir);
    std::istringstream lines(owners);
    bool found = false;
    for (std::string owner; std::getline(lines, owner);) found = found || named.count(owner) > 0;
    EXPECT_TRUE(found) << soname << " (from " << owners << ") is not in " << depends;
    ++checked;
  }
  EXPECT_GE(checked, 5) << libraries;
  ASSERT_EQ(RunShell("dpkg-deb -c " + ShellQuote(deb), out, err, dir), 0) << err;
  for (const char* file : {" ./usr/bin/korvanex\n", " ./usr/share/man/man1/korvanex.1\n",
                           " ./usr/share/doc/korvanex/README.md\n"}) {
    EXPECT_NE(out.find(file), std::string::npos) << file << out;
  }
}

// The program run in a tmux pane of its own server.
class Pane {
 public:
  Pane(const std::string& socket, const std::string& command) : socket_(socket) {
    // An empty configuration and a private socket keep the user's own tmux settings and sessions
    // out of the test. The fixed size gives the same screen layout everywhere.
    Tmux("-f /dev/null new-session -d -x 80 -y 25 " + ShellQuote(command));
  }
  ~Pane() { StopTmuxServer(socket_); }
  std::string Screen() { return CommandOutput(Command("capture-pane -p")); }
  bool Shows(const std::string& text, int seconds = 10) {
    return PollUntil([&] { return Screen().find(text) != std::string::npos; },
                     std::chrono::seconds(seconds));
  }
  // The keys reach the shell as they are, so "Up Enter" sends two keys; text with special
  // characters must be quoted by the caller.
  void Keys(const std::string& keys) { Tmux("send-keys " + keys); }

 private:
  std::string Command(const std::string& args) {
    return "tmux -S " + ShellQuote(socket_) + " " + args + " 2>/dev/null";
  }
  // Failures are ignored here and show up later, when the awaited text does not appear.
  void Tmux(const std::string& args) { (void)std::system(Command(args).c_str()); }
  std::string socket_;
};

// A user who cannot write the prefix runs the installed program: the
// settings of the run land in HOME/.config/korvanex and the next start
// reads them.
TEST(Install, SettingsOfAnInstalledProgramAreKeptInTheUsersFolder) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "no tmux";
  TempDir dir;
  // When the test runs as root the program runs under another account, which must be able to enter
  // this folder to reach the prefix and its home.
  fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const std::string prefix = dir.File("prefix"), home = dir.File("home"), models = dir.File("models");
  std::string out, err;
  ASSERT_EQ(RunShell(ShellQuote(CMAKE_COMMAND) + " --install " + ShellQuote(KORVANEX_BUILD_DIR) +
                    " --prefix " + ShellQuote(prefix),
                out, err, dir),
            0)
      << err;
  fs::create_directory(home);
  fs::create_directory(models);
  // The prefix's bin may lose its write right below; the temporary folder
  // is removed with it given back.
  struct GiveBack {
    std::string Bin;
    // The destructor also runs when an ASSERT leaves the test early. Being declared after the
    // temporary folder, it is destroyed first, so the right is back before the folder is removed.
    ~GiveBack() { fs::permissions(Bin, fs::perms::owner_all, fs::perm_options::add); }
  } giveBack{prefix + "/bin"};
  // As root the program runs as "nobody"; another user loses the right to
  // write the prefix.
  std::string asUser;
  // Permission bits do not hold root back, so taking them away would prove nothing. The program
  // changes identity instead and is given its home, while the prefix stays root's.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(home.c_str(), 65534, 65534), 0);
    asUser = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  } else {
    fs::permissions(prefix + "/bin", fs::perms::owner_write | fs::perms::group_write |
                                         fs::perms::others_write, fs::perm_options::remove);
  }
  // The run starts in the home folder, so that is the directory first offered. With
  // XDG_CONFIG_HOME unset the settings fall under HOME. The exit code goes to a file, and the
  // sleep keeps the pane open so that its screen can still be read after the program ends.
  const std::string program = "cd " + ShellQuote(home) + " && " + asUser +
                              "env -u XDG_CONFIG_HOME -u DISPLAY -u WAYLAND_DISPLAY HOME=" +
                              ShellQuote(home) + " LANG=C.UTF-8 TERM=tmux-256color " +
                              ShellQuote(prefix + "/bin/korvanex") + " --graphics=terminal; " +
                              "echo $? > " + ShellQuote(dir.File("status")) + "; sleep 600";
  const std::string settings = home + "/.config/korvanex/KORVANEX.CFG";
  {
    Pane pane(dir.File("tmux.socket"), program);
    ASSERT_TRUE(pane.Shows("KORVANEX MODELLING FOR NEC", 20)) << pane.Screen();
    // Space is pressed to get past the screens before the menu. The result is dropped because the
    // next line asserts the same text and shows the screen on failure.
    PollUntil([&] { return pane.Screen().find("Load a model.") != std::string::npos; },
              std::chrono::seconds(20), [&] { pane.Keys("Space"); });
    ASSERT_TRUE(pane.Shows("Load a model.")) << pane.Screen();
    pane.Keys("Enter");
    ASSERT_TRUE(pane.Shows("The directory where the file is situated: " + home)) << pane.Screen();
    pane.Keys(ShellQuote(models) + " Enter");
    ASSERT_TRUE(pane.Shows("another directory")) << pane.Screen();
    pane.Keys("N");
    ASSERT_TRUE(pane.Shows("Load a model.")) << pane.Screen();
    pane.Keys("Up Enter");  // Quit.
    // The shell creates this file only after the program has ended, so by then the settings are
    // ready to be read.
    ASSERT_TRUE(PollUntil([&] { return fs::exists(dir.File("status")); }, std::chrono::seconds(10)))
        << pane.Screen();
  }
  EXPECT_EQ(ReadText(dir.File("status")), "0\n");
  EXPECT_FALSE(fs::exists(prefix + "/bin/KORVANEX.CFG"));
  const std::string written = ReadText(settings);
  // The inner search finds the end of line one and the outer the end of line two, each skipping
  // two characters for the CRLF. In "A\r\nB\r\nC" they find 1 and 4, so six characters are kept:
  // "A\r\nB\r\n".
  EXPECT_EQ(written.substr(0, written.find("\r\n", written.find("\r\n") + 2) + 2),
            models + "\r\n" + home + "\r\n")
      << written;
  fs::remove(dir.File("status"));
  // A server of its own: the first one may still be going away.
  Pane again(dir.File("tmux-again.socket"), program);
  ASSERT_TRUE(PollUntil([&] { return again.Screen().find("Load a model.") != std::string::npos; },
                        std::chrono::seconds(20), [&] { again.Keys("Space"); }))
      << again.Screen();
  again.Keys("Enter");
  // This run starts in the home folder too, so the models folder can be offered only because the
  // saved settings were read.
  EXPECT_TRUE(again.Shows("The directory where the file is situated: " + models)) << again.Screen();
}

}  // namespace
