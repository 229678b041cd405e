// The whole program: start-up, title, main menu, configuration at exit.
#pragma once

#include <string>

#include "shell/main_menu.h"

// Runs KORVANEX as if started from `programPath` (the configuration file
// lives beside it); returns the exit status: 0, or 1 when the configuration
// could not be written at exit (the user has been told on the screen).
// Graphics that cannot be opened at start-up end the run at once with
// status 0; `farewell`, when given, then receives the failure line for
// standard error once the terminal is given back.
int RunProgram(const std::string& programPath, std::string* farewell = nullptr);
