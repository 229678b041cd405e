// Small helpers for tests that run real commands (tmux, the program itself).
#pragma once

#include <chrono>
#include <functional>
#include <string>

// `text` quoted for a POSIX shell.
std::string ShellQuote(const std::string& text);
// Runs `command` through the shell and returns what it printed.
std::string CommandOutput(const std::string& command);
// Polls until `done` holds, at most `limit`; `nudge` runs once a second
// meanwhile. False when time ran out.
bool PollUntil(const std::function<bool()>& done, std::chrono::seconds limit,
               const std::function<void()>& nudge = {});
