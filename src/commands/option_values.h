// The values of command-line options: a whole text read as one real, and
// a text cut at a separator.
#pragma once

#include <string>
#include <vector>

// The whole text as a finite real; false for anything else.
bool ReadOptionNumber(const std::string& text, long double& value);
// The pieces between the separators ("a:b:" gives "a", "b", "").
std::vector<std::string> SplitOptionValue(const std::string& text, char separator);
