// Rows of the computation screens in the program's colours.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// White on red across the row, the text centred.
void HeadingRow(int row, const std::string& text);
// A yellow label in columns 3.., its light cyan value from column 14; the
// rest of the row cleared.
void LabelAndValue(int row, const std::string& label, const std::string& value);
// Text in `colour` from column 1 of `row`, the rest of the row cleared.
void TextRow(int row, int colour, const std::string& text);
// Row 25: the keys, yellow on green.
void KeyHelpRow(const std::string& text);
// Row 24: "# " + message in light magenta, with a beep.
void MessageRow(const std::string& message);
// An extended key's code on a paged screen: PgDn/Down and PgUp/Up turn the
// page within 0 .. pages - 1; any other key, or a turn past the end, beeps.
void TurnPage(int code, size_t& page, size_t pages);
// `text` in rows of at most `width` characters, broken at blanks.
std::vector<std::string> WrappedRows(const std::string& text, size_t width);
