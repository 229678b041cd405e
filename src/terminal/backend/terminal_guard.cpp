/*
 * Puts the terminal back as it was when the program closes it, exits or is ended by a caught
 * signal. GuardTerminal saves the modes, diverts standard error to a file and installs the
 * handlers, so it must run before the modes are changed. ReleaseTerminal undoes this on the
 * ordinary way out; ending signals and exit go through RestoreAtOnce. Whichever comes first clears
 * `guarding`, and the others then restore nothing. Resizes and continues only set flags, which the
 * Take functions read and clear in normal code.
 */
#include "terminal/backend/terminal_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <iterator>

namespace {

// Everything the signal handlers touch is plain static data set up before
// they are installed; the handlers call only async-signal-safe functions.
volatile sig_atomic_t guarding = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;
int terminalFd = -1;
termios originalModes;
bool haveModes = false;
char resetBytes[512];
size_t resetLength = 0;
int realStderr = -1;  // the terminal, while standard error is held back
int heldStderr = -1;  // the file holding it
sigset_t waitMask;     // the mask during WaitForTerminal: resizes let through
sigset_t outerMask;    // the mask before GuardTerminal

constexpr int TerminationSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction earlierTermination[std::size(TerminationSignals)];
struct sigaction earlierCrash[std::size(CrashSignals)];
struct sigaction earlierResize;
struct sigaction earlierContinue;
void (*abruptEndWork)() = nullptr;
alignas(16) char alternateStack[64 * 1024];  // so a stack overflow can still restore

// Standard error goes back to the terminal, followed by what was held.
void ReleaseStderr() {
  if (heldStderr < 0) return;
  dup2(realStderr, STDERR_FILENO);
  char buffer[4096];
  // The held file's offset stands after the last message, since its descriptors share one offset,
  // so reading starts again from the front.
  if (lseek(heldStderr, 0, SEEK_SET) == 0) {
    ssize_t n;
    while ((n = read(heldStderr, buffer, sizeof buffer)) > 0) {
      WriteAll(STDERR_FILENO, buffer, static_cast<size_t>(n));
    }
  }
  close(heldStderr);
  close(realStderr);
  heldStderr = realStderr = -1;
}

void HoldStderr() {
  // Standard error that goes to a file or pipe cannot spoil the screen and is left alone.
  if (!isatty(STDERR_FILENO)) return;
  const char* dir = getenv("TMPDIR");
  char path[512];
  snprintf(path, sizeof path, "%s/korvanex-stderr-XXXXXX", dir && *dir ? dir : "/tmp");
  int fd = mkstemp(path);
  if (fd < 0) return;
  // Without a name the file lasts only as long as its descriptors, so no way of ending leaves it
  // behind.
  unlink(path);
  realStderr = dup(STDERR_FILENO);
  if (realStderr < 0 || dup2(fd, STDERR_FILENO) < 0) {
    close(fd);
    if (realStderr >= 0) close(realStderr);
    realStderr = -1;
    return;
  }
  heldStderr = fd;
}

void RestoreAtOnce() {
  if (!guarding) return;
  guarding = 0;
  WriteAll(terminalFd, resetBytes, resetLength);
  if (haveModes) tcsetattr(terminalFd, TCSANOW, &originalModes);
  ReleaseStderr();
}

void OnEndingSignal(int sig) {
  // Read before RestoreAtOnce clears it. The terminal comes back first, and the work is done only
  // if it was still guarded.
  const bool wasGuarding = guarding;
  RestoreAtOnce();
  if (wasGuarding && abruptEndWork) abruptEndWork();
  signal(sig, SIG_DFL);
  raise(sig);  // delivered as soon as this handler returns, with the default action
}

void OnResize(int) { resized = 1; }
void OnContinue(int) { continued = 1; }

void RestoreAtExit() { RestoreAtOnce(); }

}  // namespace

void WriteAll(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
}

void GuardTerminal() {
  terminalFd = isatty(STDOUT_FILENO) ? STDOUT_FILENO : STDIN_FILENO;
  haveModes = tcgetattr(terminalFd, &originalModes) == 0;
  // Bytes of an earlier opening must not be sent before SetTerminalResetBytes supplies new ones.
  resetLength = 0;
  HoldStderr();

  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    atexit(RestoreAtExit);
    atExitRegistered = true;
  }

  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  sigaltstack(&stack, nullptr);

  struct sigaction ending{};
  ending.sa_handler = OnEndingSignal;
  sigfillset(&ending.sa_mask);
  for (size_t i = 0; i < std::size(TerminationSignals); ++i) {
    sigaction(TerminationSignals[i], &ending, &earlierTermination[i]);
  }
  // Set after the first loop, so only the crash handlers run on the alternate stack.
  ending.sa_flags = SA_ONSTACK;
  for (size_t i = 0; i < std::size(CrashSignals); ++i) {
    sigaction(CrashSignals[i], &ending, &earlierCrash[i]);
  }

  // Size changes and continues after a stop are blocked except while
  // waiting for keys, so that none is missed between looking at the flag and
  // starting to wait.
  struct sigaction resize{};
  resize.sa_handler = OnResize;
  sigemptyset(&resize.sa_mask);
  sigaction(SIGWINCH, &resize, &earlierResize);
  struct sigaction resume{};
  resume.sa_handler = OnContinue;
  sigemptyset(&resume.sa_mask);
  sigaction(SIGCONT, &resume, &earlierContinue);
  sigset_t block;
  sigemptyset(&block);
  sigaddset(&block, SIGWINCH);
  sigaddset(&block, SIGCONT);
  sigprocmask(SIG_BLOCK, &block, &outerMask);
  waitMask = outerMask;
  sigdelset(&waitMask, SIGWINCH);
  sigdelset(&waitMask, SIGCONT);
  resized = 0;
  continued = 0;
  // Set last: until everything above is in place, RestoreAtOnce does nothing.
  guarding = 1;
}

void SetAbruptEndWork(void (*work)()) { abruptEndWork = work; }

void SetTerminalResetBytes(const std::string& bytes) {
  size_t n = bytes.size() < sizeof resetBytes ? bytes.size() : sizeof resetBytes;
  sigset_t all, before;
  sigfillset(&all);
  // A handler must not find new bytes with the old length.
  sigprocmask(SIG_BLOCK, &all, &before);
  memcpy(resetBytes, bytes.data(), n);
  resetLength = n;
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void ReleaseTerminal() {
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  if (guarding) {
    guarding = 0;
    if (haveModes) tcsetattr(terminalFd, TCSANOW, &originalModes);
    ReleaseStderr();
    for (size_t i = 0; i < std::size(TerminationSignals); ++i) {
      sigaction(TerminationSignals[i], &earlierTermination[i], nullptr);
    }
    for (size_t i = 0; i < std::size(CrashSignals); ++i) {
      sigaction(CrashSignals[i], &earlierCrash[i], nullptr);
    }
    sigaction(SIGWINCH, &earlierResize, nullptr);
    sigaction(SIGCONT, &earlierContinue, nullptr);
    // Brings back the mask from before GuardTerminal, with SIGWINCH and SIGCONT as they were; the
    // mask just saved still blocks them.
    before = outerMask;
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

int WaitForTerminal(pollfd* fds, int count, int timeoutMs) {
  timespec limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
  // ppoll swaps in waitMask and starts waiting as one step, so a resize that came before the call
  // ends the wait at once with EINTR instead of being missed. A negative timeout waits without
  // limit; 1500 gives 1 s and 500000000 ns.
  return ppoll(fds, static_cast<nfds_t>(count), timeoutMs < 0 ? nullptr : &limit,
               guarding ? &waitMask : nullptr);
}

bool TakeResizeSignal() {
  if (!resized) return false;
  // Several resizes since the last call count as one.
  resized = 0;
  return true;
}

bool TakeContinueSignal() {
  if (!continued) return false;
  continued = 0;
  return true;
}
