/*
 * Finds control characters in UTF-8 text and rewrites them as visible escapes. Both public
 * functions go through the bytes with the same two tests, IsC0 and IsC1At, so a text escaped
 * without keeping line ends no longer counts as holding any.
 */
#include "platform/control_characters.h"

#include <cstdio>

namespace {

bool IsC0(unsigned char c) { return c < 0x20 || c == 0x7F; }

// A C1 control is U+0080..U+009F, in UTF-8 0xC2 0x80..0x9F.
bool IsC1At(const std::string& text, size_t at) {
  // A lone 0xC2 at the end of the text is no control; the size test keeps the next byte from being
  // read there.
  return static_cast<unsigned char>(text[at]) == 0xC2 && at + 1 < text.size() &&
         static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
         static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

std::string Escape(unsigned char c) {
  switch (c) {
    case 0x1B: return "\\e";
    case '\a': return "\\a";
    case '\b': return "\\b";
    case '\t': return "\\t";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\f': return "\\f";
    case '\v': return "\\v";
    default: break;
  }
  char text[8];
  std::snprintf(text, sizeof text, "\\x%02X", c);
  return text;
}

}  // namespace

bool HoldsControlCharacters(const std::string& utf8) {
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (IsC0(static_cast<unsigned char>(utf8[i])) || IsC1At(utf8, i)) return true;
  }
  return false;
}

std::string VisibleControlCharacters(const std::string& utf8, bool keepLineEnds) {
  std::string visible;
  visible.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (IsC1At(utf8, i)) {
      char text[8];
      std::snprintf(text, sizeof text, "\\u%04X", static_cast<unsigned char>(utf8[i + 1]));
      visible += text;
      ++i;
    } else if (IsC0(c) && !(keepLineEnds && c == '\n')) {
      visible += Escape(c);
    } else {
      visible += utf8[i];
    }
  }
  return visible;
}
