// Turns the bytes a terminal sends for its keys into the program's keys:
// an ordinary key is one character (its Unicode code point), an extended key
// is 0 followed by its code. Pure: no terminal is touched here.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// Decodes the keys at the front of `bytes`, appends them to `keys` and
// returns how many bytes were used. A key cut off at the end (the start of an
// escape sequence or of a UTF-8 character) is left unused, unless `complete`
// says that no more bytes are coming; then it is taken as it stands, so a
// lone ESC is the Esc key. Sequences of no known key are used up silently.
size_t DecodeKeys(std::string_view bytes, bool complete, std::vector<int>& keys);
