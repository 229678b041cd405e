/*
 * Asks tmux which terminal lies outside it and whether passthrough is allowed, and wraps escape
 * sequences for that passthrough. The question goes to a child process whose output returns over a
 * pipe as one line, split at a bar. Wrapping does not look at the permission found, so that
 * decision stays with the caller.
 */
#include "graphics/presenters/tmux_outer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace {

// The output of `tmux display-message -p FORMAT`, started without a shell;
// empty when tmux cannot be run or does not answer in time.
std::string TmuxFormat(const char* format) {
  int pipeFds[2];
  // Both ends close on exec; only the copy that dup2 puts on the child's stdout survives there.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>("tmux"), const_cast<char*>("display-message"), const_cast<char*>("-p"),
                  const_cast<char*>(format), nullptr};
  pid_t child = 0;
  bool started = posix_spawnp(&child, "tmux", &actions, nullptr, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held a write end, the pipe could never report end of file.
  close(pipeFds[1]);
  std::string output;
  if (started) {
    pollfd input{pipeFds[0], POLLIN, 0};
    char buffer[256];
    // Silence for 500 ms ends the loop; a closed pipe wakes poll too, and read then returns 0.
    while (poll(&input, 1, 500) > 0) {
      ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      output.append(buffer, static_cast<size_t>(n));
    }
    // A child that has not answered would block waitpid, so it is killed first and then reaped.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  close(pipeFds[0]);
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
  return output;
}

}  // namespace

TmuxOuterTerminal AskTmuxForOuterTerminal() {
  TmuxOuterTerminal outer;
  const char* tmux = std::getenv("TMUX");
  outer.InsideTmux = tmux != nullptr && *tmux != '\0';
  if (!outer.InsideTmux) return outer;
  std::string answer = TmuxFormat("#{client_termname}|#{allow-passthrough}");
  size_t bar = answer.find('|');
  if (bar == std::string::npos) return outer;
  outer.TerminalName = answer.substr(0, bar);
  std::string allowed = answer.substr(bar + 1);
  outer.PassthroughAllowed = allowed == "on" || allowed == "1" || allowed == "all";
  return outer;
}

std::string TmuxPassthrough(const std::string& sequences) {
  // Each sequence goes through by itself: tmux drops a passthrough longer
  // than its input buffer, and an image is sent in many small pieces.
  std::string wrapped;
  size_t start = 0;
  while (start < sequences.size()) {
    size_t end = sequences.find("\x1b\\", start);
    // The piece includes its two-byte terminator; an unterminated tail becomes the last piece.
    end = end == std::string::npos ? sequences.size() : end + 2;
    wrapped += "\x1bPtmux;";
    for (size_t i = start; i < end; ++i) {
      if (sequences[i] == '\x1b') wrapped += '\x1b';
      wrapped += sequences[i];
    }
    wrapped += "\x1b\\";
    start = end;
  }
  return wrapped;
}
