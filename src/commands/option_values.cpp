/*
 * Reads option texts strictly: a number must use up its whole text.
 */
#include "commands/option_values.h"

#include <cmath>
#include <cstdlib>

bool ReadOptionNumber(const std::string& text, long double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtold(text.c_str(), &end);
  // "12x" stops early and "inf" is not finite, so both fail.
  return end == text.c_str() + text.size() && std::isfinite(value);
}

// An empty text gives one empty piece.
std::vector<std::string> SplitOptionValue(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}
