/*
 * Translates display code-page numbers to Unicode through one switch; the UTF-8 form is built on
 * it, so both agree.
 */
#include "terminal/codepage.h"

#include "terminal/text_screen.h"

char32_t CodePageToUnicode(int code) {
  switch (code) {
    case 24: return U'\u2191';
    case 25: return U'\u2193';
    case 26: return U'\u2192';
    case 27: return U'\u2190';
    case 179: return U'\u2502';
    case 219: return U'\u2588';
    case 220: return U'\u2584';
    case 223: return U'\u2580';
    case 233: return U'\u0398';
    case 237: return U'\u03C6';
    case 238: return U'\u03B5';
    case 248: return U'\u00B0';
    // ASCII needs no entry: 65 passes through as U+0041.
    default: return static_cast<char32_t>(code);
  }
}

std::string CP(int code) { return EncodeUtf8(CodePageToUnicode(code)); }
