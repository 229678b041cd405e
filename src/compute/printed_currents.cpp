/*
 * Copies a deck line by line, putting "PT 0 0 0 0" in place of each PT card whose first integer is
 * -1. Other lines pass through byte for byte.
 */
#include "compute/printed_currents.h"

#include <cstdlib>

namespace {

// True when the card's first integer, read as nec2c reads free-form fields
// (blanks or commas between them), is -1.
bool SuppressesCurrents(const std::string& line) {
  // The match needs capital letters in the first two columns; a shorter line fails it.
  if (line.compare(0, 2, "PT") != 0) return false;
  size_t at = line.find_first_not_of(" ,\t", 2);
  if (at == std::string::npos) return false;
  const char* start = line.c_str() + at;
  char* end = nullptr;
  long value = std::strtol(start, &end, 10);
  // An unmoved end pointer means no number was there.
  return end != start && value == -1;
}

}  // namespace

std::string WithCurrentsPrinted(const std::string& deckText) {
  std::string result;
  result.reserve(deckText.size() + 8);
  size_t start = 0;
  while (start < deckText.size()) {
    size_t end = deckText.find('\n', start);
    size_t next = end == std::string::npos ? deckText.size() : end + 1;
    size_t textEnd = end == std::string::npos ? deckText.size() : end;
    if (textEnd > start && deckText[textEnd - 1] == '\r') --textEnd;
    std::string line = deckText.substr(start, textEnd - start);
    if (SuppressesCurrents(line)) {
      result += "PT 0 0 0 0";
      // The line's own ending, LF, CRLF or none at the end of the deck, is copied after the new
      // card.
      result.append(deckText, textEnd, next - textEnd);
    } else {
      result.append(deckText, start, next - start);
    }
    start = next;
  }
  return result;
}
