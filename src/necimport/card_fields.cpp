#include "necimport/card_fields.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

bool EndsField(char c) { return c == ' ' || c == '\t' || c == ','; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool StartsInteger(char c) { return IsDigit(c) || c == '+' || c == '-'; }
bool StartsReal(char c) { return StartsInteger(c) || c == '.'; }
bool InReal(char c) { return StartsReal(c) || c == 'E' || c == 'e'; }

std::string Column(size_t index) { return std::to_string(index + 1); }

// Moves `at` to the first character that can start a field; false at the
// end of the line.
bool FindField(std::string_view line, size_t& at, bool (*starts)(char)) {
  while (at < line.size() && !starts(line[at])) ++at;
  return at < line.size();
}

// The field's text up to its end, checked character by character after the
// first as nec2c does.
bool TakeField(std::string_view line, size_t& at, bool (*allowed)(char), const char* kind,
               std::string& text, std::string& reason) {
  const size_t start = at;
  for (++at; at < line.size() && !EndsField(line[at]); ++at) {
    if (!allowed(line[at])) {
      reason = std::string("a non-numerical character '") + line[at] + "' in " + kind +
               " field at column " + Column(at);
      return false;
    }
  }
  text = std::string(line.substr(start, at - start));
  return true;
}

}  // namespace

std::string CardMnemonic(std::string_view line) {
  std::string mnemonic;
  for (size_t i = 0; i < 2 && i < line.size() && line[i] != '\r' && line[i] != '\n'; ++i) {
    mnemonic += static_cast<char>(std::toupper(static_cast<unsigned char>(line[i])));
  }
  return mnemonic;
}

bool ReadCardFields(std::string_view line, CardFields& card, std::string& reason) {
  card = CardFields{};
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  card.Mnemonic = CardMnemonic(line);
  size_t at = 2;
  std::string text;
  for (long& value : card.Integers) {
    if (!FindField(line, at, StartsInteger)) return true;
    const size_t column = at;
    if (!TakeField(line, at, IsDigit, "an integer", text, reason)) return false;
    // Like atoi, a sign alone reads as 0.
    errno = 0;
    value = std::strtol(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value > 1000000000L || value < -1000000000L) {
      reason = "an integer too large at column " + Column(column);
      return false;
    }
  }
  for (long double& value : card.Reals) {
    if (!FindField(line, at, StartsReal)) return true;
    const size_t column = at;
    if (!TakeField(line, at, InReal, "a real", text, reason)) return false;
    // atof reads the longest number at the start of the field ("1.5.3" is
    // 1.5) and 0 when there is none ("-").
    value = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(value)) {
      reason = "a number out of range at column " + Column(column);
      return false;
    }
  }
  return true;
}
