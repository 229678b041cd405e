// The command line of the real main(), run in this process.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "shell/command_line.h"

// Runs `options` after the program name; standard output and error go to
// `out` and `err` (emptied first); returns the exit status.
inline int RunCommandLine(const std::vector<std::string>& options, std::ostringstream& out,
                          std::ostringstream& err) {
  std::vector<const char*> argv = {"korvanex"};
  for (const std::string& option : options) argv.push_back(option.c_str());
  out.str("");
  err.str("");
  int status = -1;
  EXPECT_FALSE(HandleCommandLine(static_cast<int>(argv.size()), argv.data(), out, err, status));
  return status;
}
