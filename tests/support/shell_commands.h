// Small helpers for tests that run real commands (tmux, the program itself).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// `text` quoted for a POSIX shell.
std::string ShellQuote(const std::string& text);
// Runs `command` through the shell and returns what it printed.
std::string CommandOutput(const std::string& command);
// Polls `done` every 50 ms until it holds, at most `limit`; `nudge`, when
// given, runs once a second meanwhile. False when time ran out.
bool PollUntil(const std::function<bool()>& done, std::chrono::seconds limit,
               const std::function<void()>& nudge = {});

// The children of process `parent`, from /proc.
std::vector<pid_t> ChildrenOf(pid_t parent);
// Ends the tmux server on `socket` and waits (at most 10 s) until it and
// every process it started are gone. tmux's kill-server only signals the
// server, so without the wait a new server on the same socket could meet
// the old one, and the programs of its panes could still be writing (a
// rescue copy, say) into a directory the test is about to look at or remove.
void StopTmuxServer(const std::string& socket);
