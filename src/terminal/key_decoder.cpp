#include "terminal/key_decoder.h"

#include <string>

#include "terminal/console.h"

namespace {

constexpr unsigned char Esc = 0x1B;
// How long a sequence's parameters may run before it counts as noise.
constexpr size_t LongestSequence = 32;

// The keys a terminal names in its sequences, with the extended codes of the
// PC keyboard alone and together with Shift, Ctrl and Alt.
enum NamedKey { Up, Down, Right, Left, Home, End, Ins, Del, PgUp, PgDn, F1, F11 = F1 + 10, F12 };

struct ExtendedCodes {
  int Plain, Shift, Ctrl, Alt;
};

ExtendedCodes CodesOf(int named) {
  static constexpr ExtendedCodes table[] = {
      {ExtUp, ExtUp, 141, 152},           {ExtDown, ExtDown, 145, 160},
      {ExtRight, ExtRight, ExtCtrlRight, 157}, {ExtLeft, ExtLeft, ExtCtrlLeft, 155},
      {ExtHome, ExtHome, 119, 151},       {ExtEnd, ExtEnd, 117, 159},
      {ExtIns, ExtIns, 146, 162},         {ExtDel, ExtDel, 147, 163},
      {ExtPgUp, ExtPgUp, 132, 153},       {ExtPgDn, ExtPgDn, 118, 161},
  };
  if (named >= F1 && named < F1 + 10) {
    int k = named - F1;
    return {ExtF1 + k, 84 + k, 94 + k, 104 + k};
  }
  if (named == F11) return {133, 135, 137, 139};
  if (named == F12) return {134, 136, 138, 140};
  return table[named];
}

// `modifier` is the terminal's parameter: 1 + Shift 1 + Alt 2 + Ctrl 4.
void EmitNamed(int named, int modifier, std::vector<int>& keys) {
  ExtendedCodes codes = CodesOf(named);
  int bits = modifier > 1 ? modifier - 1 : 0;
  int code = (bits & 4) ? codes.Ctrl : (bits & 2) ? codes.Alt : (bits & 1) ? codes.Shift : codes.Plain;
  keys.push_back(0);
  keys.push_back(code);
}

// Alt with a key of the main block gives 0 and the key's scan code (the
// digit row 120 and up).
void EmitAlt(unsigned char ch, std::vector<int>& keys) {
  static const std::string byScanCode = "??1234567890-=??qwertyuiop[]??asdfghjkl;'`?\\zxcvbnm,./";
  if (ch >= 'A' && ch <= 'Z') ch = static_cast<unsigned char>(ch - 'A' + 'a');
  size_t scan = byScanCode.find(static_cast<char>(ch), 2);
  if (ch == '?' || scan == std::string::npos) return;
  keys.push_back(0);
  keys.push_back(scan <= 13 ? static_cast<int>(scan) + 118 : static_cast<int>(scan));
}

// The numbers of a parameter text such as "1;5"; empty fields count as 1.
std::vector<int> Parameters(std::string_view text) {
  std::vector<int> numbers{1};
  bool digits = false;
  for (char c : text) {
    if (c == ';') {
      numbers.push_back(1);
      digits = false;
    } else if (c >= '0' && c <= '9') {
      int& n = numbers.back();
      n = (digits ? n * 10 : 0) + (c - '0');
      if (n > 9999) n = 9999;
      digits = true;
    }
  }
  return numbers;
}

int NamedByFinal(char final) {
  switch (final) {
    case 'A': return Up;
    case 'B': return Down;
    case 'C': return Right;
    case 'D': return Left;
    case 'H': return Home;
    case 'F': return End;
    case 'P': return F1;
    case 'Q': return F1 + 1;
    case 'R': return F1 + 2;
    case 'S': return F1 + 3;
    default: return -1;
  }
}

int NamedByNumber(int n) {
  switch (n) {
    case 1: case 7: return Home;
    case 2: return Ins;
    case 3: return Del;
    case 4: case 8: return End;
    case 5: return PgUp;
    case 6: return PgDn;
    case 11: case 12: case 13: case 14: case 15: return F1 + (n - 11);
    case 17: case 18: case 19: case 20: case 21: return F1 + 5 + (n - 17);
    case 23: return F11;
    case 24: return F12;
    default: return -1;
  }
}

// CSI: ESC [ parameters final.
void EmitCsi(std::string_view parameters, char final, std::vector<int>& keys) {
  std::vector<int> p = Parameters(parameters);
  int modifier = p.size() > 1 ? p[1] : 1;
  switch (final) {
    case 'Z':
      keys.push_back(0);
      keys.push_back(ExtShiftTab);
      return;
    case '~': case '^': case '$': case '@': {
      int named = NamedByNumber(p[0]);
      if (final == '^') modifier = 5;
      if (final == '$') modifier = 2;
      if (final == '@') modifier = 6;
      if (named >= 0) EmitNamed(named, modifier, keys);
      return;
    }
    case 'a': case 'b': case 'c': case 'd':  // Shift with an arrow
      EmitNamed(final == 'a' ? Up : final == 'b' ? Down : final == 'c' ? Right : Left, 2, keys);
      return;
    default: {
      int named = NamedByFinal(final);
      if (p.size() == 1 && p[0] > 1) modifier = p[0];  // the older form ESC [ 5 D
      if (named >= 0) EmitNamed(named, modifier, keys);
    }
  }
}

// SS3: ESC O final, from the cursor keys and keypad in application mode.
void EmitSs3(std::string_view parameters, char final, std::vector<int>& keys) {
  std::vector<int> p = Parameters(parameters);
  int modifier = parameters.empty() ? 1 : p.back();
  if (final >= 'a' && final <= 'd') {  // Ctrl with an arrow
    EmitNamed(final == 'a' ? Up : final == 'b' ? Down : final == 'c' ? Right : Left, 5, keys);
  } else if (final == 'M') {
    keys.push_back(KeyEnter);
  } else if (final == 'X') {
    keys.push_back('=');
  } else if (final >= 'j' && final <= 'y') {
    keys.push_back("*+,-./0123456789"[final - 'j']);
  } else if (int named = NamedByFinal(final); named >= 0) {
    EmitNamed(named, modifier, keys);
  }
}

bool IsFinal(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || c == '$'; }
bool IsParameter(unsigned char c) { return c >= 0x20 && c <= 0x3F && c != '$'; }

enum class Outcome { Done, Incomplete };

// An escape sequence at bytes[0] == ESC; sets `used`.
Outcome DecodeEscape(std::string_view s, bool complete, std::vector<int>& keys, size_t& used) {
  if (s.size() == 1) {
    if (!complete) return Outcome::Incomplete;
    keys.push_back(KeyEsc);
    used = 1;
    return Outcome::Done;
  }
  unsigned char second = static_cast<unsigned char>(s[1]);
  if (second == '[' && s.size() >= 3 && s[2] == '[') {  // the Linux console's F1..F5
    if (s.size() == 3) {
      if (!complete) return Outcome::Incomplete;
      used = 3;
      return Outcome::Done;
    }
    char f = s[3];
    if (f >= 'A' && f <= 'E') EmitNamed(F1 + (f - 'A'), 1, keys);
    used = 4;
    return Outcome::Done;
  }
  if (second == '[' || second == 'O') {
    size_t i = 2;
    while (i < s.size() && i < LongestSequence && IsParameter(static_cast<unsigned char>(s[i]))) ++i;
    if (i == s.size()) {
      if (!complete) return Outcome::Incomplete;
      if (i == 2) EmitAlt(second, keys);  // Alt+[ or Alt+O
      used = i;
      return Outcome::Done;
    }
    unsigned char final = static_cast<unsigned char>(s[i]);
    if (!IsFinal(final)) {
      // Broken off by a byte that cannot end it: drop what came so far.
      if (i == 2) EmitAlt(second, keys);
      used = i;
      return Outcome::Done;
    }
    std::string_view parameters = s.substr(2, i - 2);
    if (second == '[') {
      EmitCsi(parameters, static_cast<char>(final), keys);
    } else {
      EmitSs3(parameters, static_cast<char>(final), keys);
    }
    used = i + 1;
    return Outcome::Done;
  }
  if (second >= 0x20 && second <= 0x7E) {  // Alt with a character
    EmitAlt(second, keys);
    used = 2;
    return Outcome::Done;
  }
  // ESC before another control byte or a non-ASCII character: the Esc key,
  // and the next byte starts a key of its own.
  keys.push_back(KeyEsc);
  used = 1;
  return Outcome::Done;
}

int Utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The byte range the second byte of a sequence may take (no overlong forms,
// no surrogates, nothing above U+10FFFF).
bool SecondByteFits(unsigned char lead, unsigned char b) {
  unsigned char low = 0x80, high = 0xBF;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  return b >= low && b <= high;
}

// A byte that is not part of valid UTF-8 is read as Latin-1, as a terminal
// in that encoding would mean it; C1 control codes are dropped.
void EmitStrayByte(unsigned char b, std::vector<int>& keys) {
  if (b >= 0xA0) keys.push_back(b);
}

Outcome DecodeUtf8Key(std::string_view s, bool complete, std::vector<int>& keys, size_t& used) {
  unsigned char lead = static_cast<unsigned char>(s[0]);
  int length = Utf8Length(lead);
  int have = 1;
  while (have < length && have < static_cast<int>(s.size())) {
    unsigned char b = static_cast<unsigned char>(s[have]);
    bool fits = have == 1 ? SecondByteFits(lead, b) : (b & 0xC0) == 0x80;
    if (!fits) break;
    ++have;
  }
  if (length > 0 && have == length) {
    char32_t cp = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
    keys.push_back(static_cast<int>(cp));
    used = static_cast<size_t>(length);
    return Outcome::Done;
  }
  if (length > 0 && have == static_cast<int>(s.size()) && !complete) return Outcome::Incomplete;
  EmitStrayByte(lead, keys);
  used = 1;
  return Outcome::Done;
}

}  // namespace

size_t DecodeKeys(std::string_view bytes, bool complete, std::vector<int>& keys) {
  size_t pos = 0;
  while (pos < bytes.size()) {
    std::string_view rest = bytes.substr(pos);
    unsigned char b = static_cast<unsigned char>(rest[0]);
    size_t used = 1;
    if (b == Esc) {
      if (DecodeEscape(rest, complete, keys, used) == Outcome::Incomplete) break;
    } else if (b >= 0x80) {
      if (DecodeUtf8Key(rest, complete, keys, used) == Outcome::Incomplete) break;
    } else if (b == 0x7F || b == 0x08) {
      keys.push_back(KeyBackspace);
    } else if (b == '\r' || b == '\n') {
      keys.push_back(KeyEnter);
    } else if (b == 0) {  // Ctrl+@ (Ctrl+Space); a bare 0 would start an extended key
      keys.push_back(0);
      keys.push_back(3);
    } else {
      keys.push_back(b);
    }
    pos += used;
  }
  return pos;
}
