// The whole program: start-up, title, main menu, configuration at exit.
#pragma once

#include <string>

// Runs KORVANEX as if started from `programPath` (the configuration file
// lives beside it); returns the exit status.
int RunProgram(const std::string& programPath);
