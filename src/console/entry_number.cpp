// Number entry: the shown forms, reading the typed text, limits.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "console/entry.h"
#include "console/number_format.h"
#include "terminal/console.h"

namespace {

constexpr long double MaxInteger = 2147483647.0L;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Optional sign, digits with an optional point, optional exponent ("E" or
// "e", optional sign, digits). A lone point (with or without sign or
// exponent) is 0. False for anything else, and for values too large to hold.
// Leading blanks are skipped: the exponent form is shown with a blank in
// place of the plus sign, and an edit of it keeps that blank.
bool ParseNumber(const std::string& text, long double& value) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  std::string normal;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) normal += text[i++];
  size_t mantissaDigits = 0;
  bool point = false;
  std::string mantissa;
  while (i < text.size() && (IsDigit(text[i]) || (text[i] == '.' && !point))) {
    if (text[i] == '.') {
      point = true;
    } else {
      ++mantissaDigits;
    }
    mantissa += text[i++];
  }
  if (mantissaDigits == 0 && !point) return false;
  normal += mantissaDigits == 0 ? "0" : mantissa;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    std::string exponent = "e";
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) exponent += text[i++];
    size_t exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) {
      exponent += text[i++];
      ++exponentDigits;
    }
    if (exponentDigits == 0) return false;
    normal += exponent;
  }
  if (i != text.size()) return false;
  long double parsed = std::strtold(normal.c_str(), nullptr);
  if (!std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

std::string RangeMessage(long double min, long double max, int decimals) {
  return "# It should be at least " + FormatFixed(min, decimals) + " and at most " +
         FormatFixed(max, decimals) + " .  Try again.";
}

void FinishRange(TextColours caller, int x, int y, int messageRow) {
  ConSetColours(caller);
  FillRow(1, ScreenColumns - 1, messageRow, U' ');
  ConGotoXY(x, y);
}

void ShowRangeMessage(TextColours caller, int messageRow, const std::string& message) {
  PlaceCursor(1, messageRow, LightMagenta, Black);
  Beep();
  ConWrite(message);
  ConSetColours(caller);
}

}  // namespace

std::string FormatShortest(long double value, int fixedWidth, int exponentWidth, int decimals) {
  std::string fixed = PadLeft(FormatFixed(value, decimals), fixedWidth);
  if (!std::isfinite(value)) return fixed;
  std::string exponent = PadLeft(FormatExponent(value, exponentWidth - 9), exponentWidth);
  return fixed.size() > exponent.size() ? exponent : fixed;
}

namespace {

// The number field; a value whose magnitude passes `largest` is refused
// like a typing error, and the field reopens on the old value with nothing
// of the refused text left on the row.
TerminatingKey EditNumberUpTo(NumberKind kind, long double& value, int width, int decimals, int x,
                              int y, long double largest) {
  TextColours saved = ConColours();
  x = std::clamp(x, 1, FieldRightEdge(y));
  const std::string shown = FormatShortest(value, 1, width, decimals);
  int length = static_cast<int>(DecodeUtf8(shown).size());
  int limit = length > width ? x + length - 1 : x + width - 1;
  limit = std::min(limit, FieldRightEdge(y));
  const int shownStart = limit - length + 1;
  int start = shownStart;
  CharacterSet set = kind == NumberKind::Real ? CharacterSet::Real : CharacterSet::Integer;
  std::string text = shown;
  TerminatingKey key;
  for (;;) {
    key = EditLine(text, start, limit, y, White, Blue, Black, set, x);
    if (text == shown) break;
    long double typed = 0;
    if (ParseNumber(text, typed) && std::fabs(typed) <= largest) {
      value = typed;
      break;
    }
    Beep();
    if (ParseNumber(text, typed)) {
      ConSetColours(saved);
      FillRow(std::min(start, shownStart), limit, y, U' ');
      text = shown;
      start = shownStart;
    }
  }
  std::string result = FormatShortest(value, width, width, decimals);
  int resultEnd = x + static_cast<int>(result.size()) - 1;
  ConTextColour(LightCyan);
  ConTextBackground(Black);
  // Blank what the edit showed outside the accepted form: cells left of x
  // where the field grew, and cells right of it where a long text stood.
  if (start < x) FillRow(start, x - 1, y, U' ');
  if (limit > resultEnd) FillRow(resultEnd + 1, limit, y, U' ');
  ConGotoXY(x, y);
  ConWrite(result);
  ConSetColours(saved);
  return key;
}

}  // namespace

TerminatingKey EditNumber(NumberKind kind, long double& value, int width, int decimals, int x,
                          int y) {
  return EditNumberUpTo(kind, value, width, decimals, x, y, HUGE_VALL);
}

TerminatingKey ReadReal(long double& value, int width, int decimals, int x, int y) {
  return EditNumber(NumberKind::Real, value, width, decimals, x, y);
}

TerminatingKey ReadInteger(int32_t& value, int width, int x, int y) {
  long double typed = value;
  TerminatingKey key = EditNumberUpTo(NumberKind::Integer, typed, width, 0, x, y, MaxInteger);
  value = static_cast<int32_t>(std::llround(typed));
  return key;
}

TerminatingKey ReadRealInRange(long double& value, int width, int decimals, int x, int y,
                               int messageRow, long double min, long double max) {
  TextColours caller = ConColours();
  for (;;) {
    TerminatingKey key = ReadReal(value, width, decimals, x, y);
    if (min <= value && value <= max) {
      FinishRange(caller, x, y, messageRow);
      return key;
    }
    ShowRangeMessage(caller, messageRow, RangeMessage(min, max, decimals));
  }
}

TerminatingKey ReadIntegerInRange(int32_t& value, int width, int x, int y, int messageRow,
                                  int32_t min, int32_t max) {
  TextColours caller = ConColours();
  for (;;) {
    TerminatingKey key = ReadInteger(value, width, x, y);
    if (min <= value && value <= max) {
      FinishRange(caller, x, y, messageRow);
      return key;
    }
    ShowRangeMessage(caller, messageRow, RangeMessage(min, max, 0));
  }
}
