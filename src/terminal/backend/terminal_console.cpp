#include "terminal/backend/terminal_console.h"

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <vector>

#include "terminal/enlarge_request.h"
#include "terminal/key_decoder.h"
#include "terminal/screen_changes.h"
#include "terminal/backend/terminal_capabilities.h"
#include "terminal/backend/terminal_guard.h"

namespace {

// How long the bytes of one key may straggle in; a lone ESC is the Esc key
// once this much time has passed without more.
constexpr int EscapeWaitMs = 25;
// How often a second key source (the graphics window) is looked at.
constexpr int AuxiliaryPollMs = 10;

int64_t MonotonicMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The screen's colours 0..7 in the terminal's order (blue and red, cyan and
// brown change places); 8..15 are the bright variants of the same.
int AnsiColour(int colour) {
  static constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return ansi[colour & 7] + (colour & 8);
}

// Colour pair numbers, arranged so that pair 0 (the terminal's default) is
// light grey on black.
short PairNumber(int ansiForeground, int ansiBackground, int foregroundCount) {
  return static_cast<short>((ansiForeground ^ 7) + ansiBackground * foregroundCount);
}

// The character as the terminal shows it in the cells it has: one cell, or
// two when the screen keeps the next cell for it; anything else is "?".
wchar_t ShownChar(char32_t ch, int cells) {
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || ch > 0x10FFFF) return L'?';
  wchar_t w = static_cast<wchar_t>(ch);
  const int width = wcwidth(w);
  return width == 1 || (width == 2 && cells == 2) ? w : L'?';
}

// Keys and box characters need UTF-8; the rest of the locale (number
// formatting above all) stays as the program expects it.
void ChooseUtf8Characters() {
  setlocale(LC_CTYPE, "");
  if (strcmp(nl_langinfo(CODESET), "UTF-8") != 0) setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

bool TerminalConsole::Open(std::string& error) {
  if (curses_ != nullptr) return true;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "its input and output must be a terminal.";
    return false;
  }
  ChooseUtf8Characters();
  GuardTerminal();
  use_tioctl(TRUE);  // the window's real size wins over LINES and COLUMNS
  curses_ = newterm(nullptr, stdout, stdin);
  const char* type = getenv("TERM");
  std::string typeName = std::string("\"") + (type ? type : "") + "\"";
  if (curses_ == nullptr) {
    ReleaseTerminal();
    error = "the terminal type " + typeName + " is not known here.";
    return false;
  }
  set_term(curses_);
  if (!TerminalPlacesCursor()) {
    Close();
    error = "a terminal of type " + typeName + " cannot show a full screen.";
    return false;
  }
  raw();  // Ctrl+C, Ctrl+Z and Ctrl+S are keys, not signals or flow control
  noecho();
  nonl();
  meta(stdscr, TRUE);
  typeahead(-1);  // ncurses never looks at the input; the keys are read here
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  curs_set(1);
  SetUpColours();
  SetTerminalResetBytes(ScreenModeEndBytes(LINES));
  suspended_ = false;
  repaintAll_ = true;
  requestShownFor_ = -1;
  return true;
}

void TerminalConsole::Close() {
  if (curses_ == nullptr) return;
  endwin();
  delscreen(curses_);
  curses_ = nullptr;
  ReleaseTerminal();
}

void TerminalConsole::SetUpColours() {
  depth_ = ColourDepth::None;
  if (!has_colors() || start_color() == ERR) return;
  if (COLORS >= 16 && COLOR_PAIRS >= 128) {
    depth_ = ColourDepth::Sixteen;
  } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
    depth_ = ColourDepth::Eight;
  } else {
    return;
  }
  assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  int foregrounds = depth_ == ColourDepth::Sixteen ? 16 : 8;
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < foregrounds; ++foreground) {
      short pair = PairNumber(foreground, background, foregrounds);
      if (pair != 0) init_pair(pair, static_cast<short>(foreground), static_cast<short>(background));
    }
  }
}

void TerminalConsole::DrawRun(const TextScreen& screen, int row, int first, int last) {
  // A run that starts on the second cell of a wide character draws the
  // character whole.
  if (first > 1 && screen.Cell(first, row).Char == WideCharTail) --first;
  std::vector<cchar_t> images;
  images.reserve(static_cast<size_t>(last - first + 2));
  for (int column = first; column <= last; ++column) {
    const TextCell& cell = screen.Cell(column, row);
    int foreground = AnsiColour(cell.Foreground);
    int background = AnsiColour(cell.Background & 7);
    attr_t attributes = A_NORMAL;
    short pair = 0;
    switch (depth_) {
      case ColourDepth::Sixteen:
        pair = PairNumber(foreground, background, 16);
        break;
      case ColourDepth::Eight:
        pair = PairNumber(foreground & 7, background, 8);
        if (foreground >= 8) attributes |= A_BOLD;
        break;
      case ColourDepth::None:
        if (cell.Background != 0) attributes |= A_REVERSE;
        if (cell.Foreground >= 8) attributes |= A_BOLD;
        break;
    }
    const bool tailFollows = column < ScreenColumns && screen.Cell(column + 1, row).Char == WideCharTail;
    wchar_t text[2] = {cell.Char == WideCharTail ? L' ' : ShownChar(cell.Char, tailFollows ? 2 : 1), L'\0'};
    images.emplace_back();
    setcchar(&images.back(), text, attributes, pair, nullptr);
    // The wide character covers the next cell itself.
    if (tailFollows && wcwidth(text[0]) == 2) ++column;
  }
  wchar_t end[1] = {L'\0'};
  images.emplace_back();
  setcchar(&images.back(), end, A_NORMAL, 0, nullptr);
  mvadd_wchnstr(row - 1, first - 1, images.data(), static_cast<int>(images.size()) - 1);
}

bool TerminalConsole::TooSmall() const { return COLS < ScreenColumns || LINES < ScreenRows; }

bool TerminalConsole::TakeResize() {
  if (!TakeResizeSignal()) return false;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  repaintAll_ = true;
  return true;
}

void TerminalConsole::ShowEnlargeRequest() {
  int shownFor = COLS * 1000 + LINES;
  if (requestShownFor_ == shownFor) return;
  requestShownFor_ = shownFor;
  erase();
  attrset(A_NORMAL);
  std::vector<std::string> lines = EnlargeRequestLines(COLS, LINES);
  for (size_t row = 0; row < lines.size(); ++row)
    mvaddnstr(static_cast<int>(row), 0, lines[row].c_str(), COLS);
  refresh();
}

void TerminalConsole::Present(const TextScreen& screen) {
  screen_ = &screen;
  if (curses_ == nullptr) return;
  if (suspended_) {
    // The picture in the terminal is drawn again at once when the terminal
    // lost it (a continue after a stop) or changed its size.
    bool resized = TakeResize();
    bool continued = TakeContinueSignal();
    if ((resized || continued) && repaint_) repaint_();
    return;
  }
  TakeContinueSignal();  // the text screen is repainted by ncurses itself
  TakeResize();
  if (TooSmall()) {
    ShowEnlargeRequest();
    repaintAll_ = true;
    return;
  }
  requestShownFor_ = -1;
  if (repaintAll_) {
    erase();
    clearok(curscr, TRUE);
    for (int row = 1; row <= ScreenRows; ++row) DrawRun(screen, row, 1, ScreenColumns);
  } else {
    for (const CellRun& run : ChangedRuns(presented_, screen)) {
      DrawRun(screen, run.Row, run.FirstColumn, run.LastColumn);
    }
  }
  move(screen.AbsoluteCursorRow() - 1, screen.AbsoluteCursorColumn() - 1);
  refresh();
  presented_ = screen;
  repaintAll_ = false;
}

int TerminalConsole::WaitTimeout() const {
  int timeout = -1;
  if (!pendingBytes_.empty()) {
    int64_t left = lastByteMs_ + EscapeWaitMs - MonotonicMs();
    timeout = left > 0 ? static_cast<int>(left) : 0;
  }
  if (auxiliary_ != nullptr && (timeout < 0 || timeout > AuxiliaryPollMs)) timeout = AuxiliaryPollMs;
  return timeout;
}

void TerminalConsole::PumpInput(int timeoutMs) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (WaitForTerminal(&input, 1, timeoutMs) > 0) {
    bool lost = (input.revents & (POLLERR | POLLNVAL)) != 0;
    if (input.revents & (POLLIN | POLLHUP)) {
      char bytes[512];
      ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
      if (n > 0) {
        pendingBytes_.append(bytes, static_cast<size_t>(n));
        lastByteMs_ = MonotonicMs();
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        lost = true;
      }
    }
    // The terminal has gone: end as a hang-up does, the terminal restored.
    if (lost) raise(SIGHUP);
  }
  bool quiet = MonotonicMs() - lastByteMs_ >= EscapeWaitMs;
  std::vector<int> decoded;
  pendingBytes_.erase(0, DecodeKeys(pendingBytes_, quiet, decoded));
  keys_.insert(keys_.end(), decoded.begin(), decoded.end());
  PollAuxiliary();
}

void TerminalConsole::PollAuxiliary() {
  if (auxiliary_ == nullptr) return;
  int key = 0;
  for (int taken = 0; taken < 64 && auxiliary_->PollKey(key); ++taken) {
    if (key != 0) {
      keys_.push_back(key);
    } else if (int code = 0; auxiliary_->PollKey(code)) {
      keys_.push_back(0);
      keys_.push_back(code);
    }
  }
}

int TerminalConsole::ReadKey(const TextScreen& screen) {
  if (extendedCodeNext_) {
    extendedCodeNext_ = false;
    int code = keys_.front();
    keys_.pop_front();
    return code;
  }
  for (;;) {
    Present(screen);
    // While the grid cannot be shown the program waits; keys typed
    // meanwhile are kept for it.
    if (!KeysHeldBack() && !keys_.empty()) {
      int key = keys_.front();
      keys_.pop_front();
      extendedCodeNext_ = key == 0;
      return key;
    }
    PumpInput(WaitTimeout());
  }
}

bool TerminalConsole::KeyPressed(const TextScreen& screen) {
  if (extendedCodeNext_) return true;
  Present(screen);
  PumpInput(0);
  return !KeysHeldBack() && !keys_.empty();
}

void TerminalConsole::Tone(int) {
  if (curses_ != nullptr) beep();
}

void TerminalConsole::Delay(int milliseconds) {
  if (screen_ != nullptr) Present(*screen_);
  if (milliseconds <= 0) return;
  timespec until;
  clock_gettime(CLOCK_MONOTONIC, &until);
  until.tv_sec += milliseconds / 1000;
  until.tv_nsec += (milliseconds % 1000) * 1000000L;
  if (until.tv_nsec >= 1000000000L) {
    until.tv_sec += 1;
    until.tv_nsec -= 1000000000L;
  }
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

int64_t TerminalConsole::Hundredths() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  tm local;
  localtime_r(&now.tv_sec, &local);
  return (static_cast<int64_t>(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec) * 100 +
         now.tv_nsec / 10000000;
}

void TerminalConsole::SuspendText() {
  if (curses_ == nullptr || suspended_) return;
  suspended_ = true;
  erase();
  curs_set(0);
  refresh();
}

void TerminalConsole::ResumeText(const TextScreen& screen) {
  if (curses_ == nullptr) return;
  suspended_ = false;
  curs_set(1);
  repaintAll_ = true;
  requestShownFor_ = -1;
  Present(screen);
}

void TerminalConsole::WriteRaw(std::string_view bytes) {
  if (curses_ == nullptr) return;
  fflush(stdout);
  WriteAll(STDOUT_FILENO, bytes.data(), bytes.size());
}

int TerminalConsole::TerminalColours() {
  if (curses_ == nullptr) return 0;
  int colours = tigetnum("colors");
  return colours > 0 ? colours : 0;
}

void TerminalConsole::TerminalSize(int& columns, int& rows) {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    columns = size.ws_col;
    rows = size.ws_row;
  } else {
    columns = COLS;
    rows = LINES;
  }
}
