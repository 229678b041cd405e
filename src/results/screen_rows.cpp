/*
 * Writes whole rows so that nothing of an earlier, longer text remains. Full-width rows go through
 * Write, which pads or cuts the text to the screen's width and restores the normal colours
 * afterwards. Widths here are counted in code points, except in WrappedRows, which counts bytes.
 */
#include "results/screen_rows.h"

#include "console/screen.h"
#include "terminal/console.h"
#include "terminal/text_screen.h"

namespace {

// The first 80 code points of `text`, padded with blanks to 80.
std::string FullRow(const std::string& text) {
  std::u32string wide = DecodeUtf8(text);
  wide.resize(ScreenColumns, U' ');
  return EncodeUtf8(wide);
}

void Write(int row, int foreground, int background, const std::string& text) {
  ConGotoXY(1, row);
  ConTextColour(foreground);
  ConTextBackground(background);
  // The last cell of row 25 would scroll the screen: it is left out there.
  std::string line = FullRow(text);
  if (row == ScreenRows) line = EncodeUtf8(DecodeUtf8(line).substr(0, ScreenColumns - 1));
  ConWrite(line);
  NormalColours();
}

}  // namespace

void HeadingRow(int row, const std::string& text) {
  // A text of 20 code points is indented by (80 - 20) / 2 = 30; one as wide as the screen starts
  // at column 1.
  int length = static_cast<int>(DecodeUtf8(text).size());
  int indent = length < ScreenColumns ? (ScreenColumns - length) / 2 : 0;
  Write(row, White, Red, std::string(indent, ' ') + text);
}

void LabelAndValue(int row, const std::string& label, const std::string& value) {
  // The row is blanked first because the value is written without padding. The value is cut to 66
  // code points, columns 14 to 79.
  TextRow(row, LightCyan, "");
  ConGotoXY(3, row);
  ConTextColour(Yellow);
  ConWrite(label);
  ConGotoXY(14, row);
  ConTextColour(LightCyan);
  ConWrite(EncodeUtf8(DecodeUtf8(value).substr(0, ScreenColumns - 14)));
  NormalColours();
}

void TextRow(int row, int colour, const std::string& text) { Write(row, colour, Black, text); }

// Black on green reads at 6.7 to 1 in the 16-colour palette.
void KeyHelpRow(const std::string& text) { Write(ScreenRows, Black, Green, text); }

void MessageRow(const std::string& message) {
  // An empty message blanks the row silently.
  Write(ScreenRows - 1, LightMagenta, Black, message.empty() ? "" : "# " + message);
  if (!message.empty()) Beep();
}

void TurnPage(int code, size_t& page, size_t pages) {
  // Comparing page + 1 with `pages` avoids subtracting from an unsigned count that might be 0.
  if ((code == ExtPgDn || code == ExtDown) && page + 1 < pages) {
    ++page;
  } else if ((code == ExtPgUp || code == ExtUp) && page > 0) {
    --page;
  } else {
    Beep();
  }
}

std::vector<std::string> WrappedRows(const std::string& text, size_t width) {
  std::vector<std::string> rows;
  std::string rest = text;
  // At width 10, "abc defghijkl" breaks at the blank in position 3, giving "abc" and "defghijkl".
  // A stretch without a blank is cut at `width`, which must be at least 1 for the loop to advance.
  while (rest.size() > width) {
    size_t cut = rest.rfind(' ', width);
    if (cut == std::string::npos || cut == 0) cut = width;
    rows.push_back(rest.substr(0, cut));
    rest = rest.substr(cut == width ? cut : cut + 1);
  }
  rows.push_back(rest);
  return rows;
}
