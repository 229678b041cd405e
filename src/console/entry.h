// Field editing and bounded number entry.
#pragma once

#include <cstdint>
#include <string>

#include "console/screen.h"

enum class CharacterSet { Text, Real, Integer };
enum class NumberKind { Real, Integer };

// The last column a field on row y may use: writing the bottom right cell
// would scroll the screen, so fields on the last row stop one short.
int FieldRightEdge(int y);
// The field holds at most 255 characters (a 256th beeps). It grows to the
// left while the row has room; a text longer than the row left of the limit
// is shown in part, the part around the cursor. Text is UTF-8, edited by
// code points, one screen cell each.
// A field never writes left of `leftmost` (its own first column): a text
// longer than its columns scrolls within them.
TerminatingKey EditLine(std::string& text, int& x, int rightLimit, int y, int textColour,
                        int backgroundColour, int clearedBackground, CharacterSet allowed,
                        int leftmost = 1);
TerminatingKey ReadText(std::string& text);
std::string FormatShortest(long double value, int fixedWidth, int exponentWidth, int decimals);
TerminatingKey EditNumber(NumberKind kind, long double& value, int width, int decimals, int x,
                          int y);
TerminatingKey ReadReal(long double& value, int width, int decimals, int x, int y);
TerminatingKey ReadInteger(int32_t& value, int width, int x, int y);
TerminatingKey ReadRealInRange(long double& value, int width, int decimals, int x, int y,
                               int messageRow, long double min, long double max);
TerminatingKey ReadIntegerInRange(int32_t& value, int width, int x, int y, int messageRow,
                                  int32_t min, int32_t max);
