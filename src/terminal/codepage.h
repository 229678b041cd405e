// The display code-page characters the screens use, as Unicode.
#pragma once

#include <string>

// Unicode for a code-page character (24..27 arrows, 179 line, 219/220/223
// blocks, 233 Theta, 237 phi, 238 epsilon, 248 degree); other codes map to
// themselves.
char32_t CodePageToUnicode(int code);
// The same character as UTF-8 text, ready to be written.
std::string CP(int code);
