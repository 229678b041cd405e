// Control characters in names and in texts from outside (a deck's
// comments): a name holding one breaks the deck it is written into, and a
// text holding one would steer the terminal it is printed on.
#pragma once

#include <string>

// True when the UTF-8 text holds a C0 control (0 to 31), DEL or a C1
// control (U+0080 to U+009F).
bool HoldsControlCharacters(const std::string& utf8);
// The text with each control character in a visible escaped form: \e, \a,
// \b, \t, \n, \r, \f, \v, else \xHH (C0, DEL) or \u00HH (C1). Line ends are
// kept when `keepLineEnds` is set.
std::string VisibleControlCharacters(const std::string& utf8, bool keepLineEnds = false);
