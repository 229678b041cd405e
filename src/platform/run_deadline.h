// A deadline for the command-line computations: when it passes, the
// children end with what they started, their directories go, `message` is
// written to standard error and the program ends with status 1, wherever
// it was waiting.
#pragma once

#include <string>

// Seconds above 0; false when the timer cannot be set.
bool ArmRunDeadline(long double seconds, const std::string& message);
void DisarmRunDeadline();
