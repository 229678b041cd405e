#include "terminal/enlarge_request.h"

#include <algorithm>

#include "terminal/text_screen.h"

namespace {

// Joins the parts of a size ("80 x 25") so that no row break falls inside.
constexpr char Glue = '\x01';

std::string Size(int columns, int rows) {
  return std::to_string(columns) + Glue + "x" + Glue + std::to_string(rows);
}

// Greedy breaking between words; false when a word is wider than a row.
bool BreakIntoRows(const std::string& text, size_t width, std::vector<std::string>& lines) {
  lines.clear();
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    at = end + 1;
    if (word.size() > width) return false;
    if (!lines.empty() && lines.back().size() + 1 + word.size() <= width) {
      lines.back() += " " + word;
    } else {
      lines.push_back(word);
    }
  }
  for (std::string& line : lines) std::replace(line.begin(), line.end(), Glue, ' ');
  return true;
}

}  // namespace

std::vector<std::string> EnlargeRequestLines(int columns, int rows) {
  const std::string wanted = Size(ScreenColumns, ScreenRows);
  const std::string texts[] = {
      "Please enlarge the terminal to " + wanted + " (it is " + Size(columns, rows) + " now).",
      "Please enlarge the terminal to " + wanted + ".",
      "Enlarge to " + wanted + ".",
      wanted,
  };
  const size_t width = static_cast<size_t>(std::max(columns, 1));
  std::vector<std::string> lines;
  for (const std::string& text : texts) {
    if (BreakIntoRows(text, width, lines) && static_cast<int>(lines.size()) <= std::max(rows, 1))
      return lines;
  }
  // Not even the size fits on one row: as much of it as there is room for.
  std::string size = wanted;
  std::replace(size.begin(), size.end(), Glue, ' ');
  return {size.substr(0, width)};
}
