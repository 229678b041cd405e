// `--check=MODEL [--frequency=MHZ]`: the modelling-rule checks of a model on
// disc, the findings on standard output, no terminal mode touched.
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct CheckOptions {
  std::string ModelPath;                 // empty: no check asked for
  std::vector<long double> Frequencies;  // MHz, for the wavelength rules
};

// True when `argument` is one of the options above; a malformed one sets
// `problem` to the reason.
bool ParseCheckOption(const std::string& argument, CheckOptions& options, std::string& problem);
// Why the options do not go together ("" when they do).
std::string CheckOptionsProblem(const CheckOptions& options);
// Checks the model; the exit status: 0 when no error was found, 1 when one
// was, 2 when the model cannot be read.
int RunCheckCommand(const CheckOptions& options, std::ostream& out, std::ostream& err);
