// Small helpers for tests that run real commands (tmux, the program itself).
#pragma once

#include <string>

// `text` quoted for a POSIX shell.
std::string ShellQuote(const std::string& text);
// Runs `command` through the shell and returns what it printed.
std::string CommandOutput(const std::string& command);
