// Gives the terminal back as it was found on every way out of the program:
// the normal close, exit(), a termination signal (SIGTERM, SIGHUP, SIGINT,
// SIGQUIT) and a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, re-raised
// once the terminal is restored).
#pragma once

#include <poll.h>

#include <cstddef>
#include <string>

// Records the terminal's modes and installs the signal handlers; call before
// ncurses takes the terminal, so that it leaves these handlers alone. While
// the screen is in use, what the program writes to standard error (when that
// is the terminal) is held back and shown once the terminal is restored.
void GuardTerminal();
// The bytes that leave the screen mode (attributes off, cursor shown, normal
// screen back), written when a signal or exit() ends the program.
void SetTerminalResetBytes(const std::string& bytes);
// `work` (nullptr: none) runs when a signal ends the program, after the
// terminal is restored and before the program ends; it must make only
// async-signal-safe calls.
void SetAbruptEndWork(void (*work)());
// The normal close, after ncurses has given the screen back: restores the
// modes, the earlier signal handlers and standard error.
void ReleaseTerminal();

// Waits like poll() for at most `timeoutMs` (-1: no limit); a change of the
// window size and a continue after a stop interrupt the wait.
int WaitForTerminal(pollfd* fds, int count, int timeoutMs);
// True once the window size changed since the last call.
bool TakeResizeSignal();
// True once the program was continued after a stop (SIGCONT) since the last
// call; the terminal may then show something else.
bool TakeContinueSignal();

// Writes every byte, going on after interruptions; safe in a signal handler.
void WriteAll(int fd, const char* bytes, size_t length);
