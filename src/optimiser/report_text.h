// The before and after figures of an optimisation as rows of text, for the
// end screen and for --optimize's standard output.
#pragma once

#include <string>
#include <vector>

#include "optimiser/search.h"

// A heading row, one row per goal (figure before, after, met or not), a
// blank row, a heading row, one row per variable; each row at most 79 wide.
std::vector<std::string> BeforeAfterRows(const OptimisationSetup& setup, const SearchReport& report);
// "evaluation 12: score 0.0312 (best 0.0100)" and the reason for a failed one.
std::string EvaluationLine(const SearchReport& report, const Evaluation& latest);
