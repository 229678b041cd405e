/*
 * Checks DecodeKeys(), which appends the keys it finds to a list and returns how many bytes it
 * used up. Its flag says whether the input is complete: if not, an unfinished sequence stays
 * unused until more bytes come; if so, it is settled as keys or dropped. One table of byte
 * sequences is run both in one piece and byte by byte, and both ways must give the same keys. Two
 * further tests cover sequences cut short and random bytes.
 */
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "terminal/console.h"

namespace {

struct KeyCase {
  const char* What;
  // A std::string, so that it can hold a NUL byte; a plain literal would end there, which is why
  // the Ctrl+Space row builds its string by count.
  std::string Bytes;
  std::vector<int> Keys;  // as the program reads them: extended keys are 0, code
};

// One row per byte sequence a terminal sends, with the keys the program reads.
const std::vector<KeyCase>& Cases() {
  // In sequences such as 1;5D the number after the semicolon is 1 plus Shift 1, Alt 2 and Ctrl 4:
  // 5 is Ctrl, 6 is Ctrl+Shift. The literals for Alt+1 and Alt+0 are split because a hex escape
  // would swallow the digit after it. UTF-8 C3 A9 gives 3 * 64 + 0x29 = 0xE9. The surrogate row
  // has three bytes but two keys, since its last byte, 0x80, is a C1 control and is dropped like
  // 0x85.
  static const std::vector<KeyCase> cases = {
      {"letters and digits", "a1Z", {'a', '1', 'Z'}},
      {"Enter as CR", "\r", {KeyEnter}},
      {"Enter as LF", "\n", {KeyEnter}},
      {"Tab", "\t", {KeyTab}},
      {"Backspace as DEL", "\x7f", {KeyBackspace}},
      {"Backspace as ^H", "\b", {KeyBackspace}},
      {"lone Esc", "\x1b", {KeyEsc}},
      {"Esc twice (held key)", "\x1b\x1b", {KeyEsc, KeyEsc}},
      {"Esc then Enter", "\x1b\r", {KeyEsc, KeyEnter}},
      {"Ctrl+C is a key, not a signal", "\x03", {3}},
      {"Ctrl+Space never reads as a bare 0", std::string(1, '\0'), {0, 3}},
      {"Up", "\x1b[A", {0, ExtUp}},
      {"Down", "\x1b[B", {0, ExtDown}},
      {"Right", "\x1b[C", {0, ExtRight}},
      {"Left", "\x1b[D", {0, ExtLeft}},
      {"Up, application mode", "\x1bOA", {0, ExtUp}},
      {"Left, application mode", "\x1bOD", {0, ExtLeft}},
      {"Home", "\x1b[H", {0, ExtHome}},
      {"End", "\x1b[F", {0, ExtEnd}},
      {"Home, application mode", "\x1bOH", {0, ExtHome}},
      {"End, application mode", "\x1bOF", {0, ExtEnd}},
      {"Home as 1~", "\x1b[1~", {0, ExtHome}},
      {"End as 4~", "\x1b[4~", {0, ExtEnd}},
      {"Home as 7~", "\x1b[7~", {0, ExtHome}},
      {"End as 8~", "\x1b[8~", {0, ExtEnd}},
      {"Ins", "\x1b[2~", {0, ExtIns}},
      {"Del", "\x1b[3~", {0, ExtDel}},
      {"PgUp", "\x1b[5~", {0, ExtPgUp}},
      {"PgDn", "\x1b[6~", {0, ExtPgDn}},
      {"Ctrl+Left", "\x1b[1;5D", {0, ExtCtrlLeft}},
      {"Ctrl+Right", "\x1b[1;5C", {0, ExtCtrlRight}},
      {"Ctrl+Shift+Left counts as Ctrl+Left", "\x1b[1;6D", {0, ExtCtrlLeft}},
      {"Ctrl+Left, older form", "\x1b[5D", {0, ExtCtrlLeft}},
      {"Ctrl+Left, rxvt", "\x1bOd", {0, ExtCtrlLeft}},
      {"Ctrl+Right, rxvt", "\x1bOc", {0, ExtCtrlRight}},
      {"Shift+Up is Up", "\x1b[1;2A", {0, ExtUp}},
      {"Shift+Down, rxvt", "\x1b[b", {0, ExtDown}},
      {"Ctrl+Up", "\x1b[1;5A", {0, 141}},
      {"Alt+Down", "\x1b[1;3B", {0, 160}},
      {"Ctrl+PgDn", "\x1b[6;5~", {0, 118}},
      {"Ctrl+PgUp, rxvt", "\x1b[5^", {0, 132}},
      {"Shift+Del, rxvt", "\x1b[3$", {0, ExtDel}},
      {"Shift+Tab", "\x1b[Z", {0, ExtShiftTab}},
      {"F1", "\x1bOP", {0, 59}},
      {"F2", "\x1bOQ", {0, 60}},
      {"F3", "\x1bOR", {0, 61}},
      {"F4", "\x1bOS", {0, 62}},
      {"F1 as 11~", "\x1b[11~", {0, 59}},
      {"F4 as 14~", "\x1b[14~", {0, 62}},
      {"F5", "\x1b[15~", {0, 63}},
      {"F6", "\x1b[17~", {0, 64}},
      {"F7", "\x1b[18~", {0, 65}},
      {"F8", "\x1b[19~", {0, 66}},
      {"F9", "\x1b[20~", {0, 67}},
      {"F10", "\x1b[21~", {0, 68}},
      {"F11", "\x1b[23~", {0, 133}},
      {"F12", "\x1b[24~", {0, 134}},
      {"F1, Linux console", "\x1b[[A", {0, 59}},
      {"F5, Linux console", "\x1b[[E", {0, 63}},
      {"Shift+F1", "\x1b[1;2P", {0, 84}},
      {"Ctrl+F5", "\x1b[15;5~", {0, 98}},
      {"Alt+F10", "\x1b[21;3~", {0, 113}},
      {"keypad Enter in application mode", "\x1bOM", {KeyEnter}},
      {"keypad digits in application mode", "\x1bOp\x1bOy\x1bOn", {'0', '9', '.'}},
      {"Alt+x", "\x1bx", {0, 45}},
      {"Alt+Q (capital)", "\x1bQ", {0, 16}},
      {"Alt+1", "\x1b" "1", {0, 120}},
      {"Alt+0", "\x1b" "0", {0, 129}},
      {"Alt+O alone", "\x1bO", {0, 24}},
      {"Alt+[ alone", "\x1b[", {0, 26}},
      {"Alt with a key of no code", "\x1b~", {}},
      {"unknown sequence dropped", "\x1b[99~a", {'a'}},
      {"focus report dropped", "\x1b[I", {}},
      {"cut-off sequence at the end dropped", "\x1b[1;5", {}},
      {"sequence broken by a control byte", "\x1b[1\r", {KeyEnter}},
      {"keys run together", "\x1b[Ax\x1b[B\r", {0, ExtUp, 'x', 0, ExtDown, KeyEnter}},
      {"two-byte UTF-8", "\xc3\xa9", {0xE9}},
      {"three-byte UTF-8", "\xe2\x82\xac", {0x20AC}},
      {"four-byte UTF-8", "\xf0\x9f\x99\x82", {0x1F642}},
      {"Esc before UTF-8", "\x1b\xc3\xa9", {KeyEsc, 0xE9}},
      {"Latin-1 byte", "\xe9x", {0xE9, 'x'}},
      {"overlong form read as Latin-1", "\xc0\xaf", {0xC0, 0xAF}},
      {"surrogate read as Latin-1", "\xed\xa0\x80", {0xED, 0xA0}},
      {"C1 control byte dropped", "\x85z", {'z'}},
  };
  return cases;
}

// Turns a key list into text such as "0 59 ", so a failed comparison prints both lists. The space
// after each number keeps different lists different.
std::string Show(const std::vector<int>& keys) {
  std::string out;
  for (int k : keys) out += std::to_string(k) + " ";
  return out;
}

TEST(KeyDecoder, ByteSequencesGiveKeys) {
  for (const KeyCase& c : Cases()) {
    std::vector<int> keys;
    size_t used = DecodeKeys(c.Bytes, true, keys);
    // Dropped sequences count as used too; otherwise their bytes would be met again at the next
    // call.
    EXPECT_EQ(used, c.Bytes.size()) << c.What;
    EXPECT_EQ(Show(keys), Show(c.Keys)) << c.What;
  }
}

// Bytes may arrive one at a time; a key is decoded once it is whole, and the
// result is the same as when everything came at once.
TEST(KeyDecoder, BytesArrivingOneByOneGiveTheSameKeys) {
  for (const KeyCase& c : Cases()) {
    std::string pending;
    std::vector<int> keys;
    for (char b : c.Bytes) {
      pending += b;
      // Only the used bytes leave `pending`. For Up, Esc and [ each give 0 and stay; with the A
      // all three bytes are used and two keys are added.
      pending.erase(0, DecodeKeys(pending, false, keys));
    }
    // The input is complete now, which turns a waiting lone Esc into a key and drops a sequence
    // that never ended.
    pending.erase(0, DecodeKeys(pending, true, keys));
    EXPECT_EQ(pending, "") << c.What;
    EXPECT_EQ(Show(keys), Show(c.Keys)) << c.What;
  }
}

// Each partial could still become a longer key, so with the flag false it must neither give a key
// nor be used up.
TEST(KeyDecoder, CutOffKeysWaitForMoreBytes) {
  for (std::string partial : {"\x1b", "\x1b[", "\x1bO", "\x1b[1;5", "\x1b[[", "\xc3", "\xe2\x82",
                              "\xf0\x9f\x99"}) {
    std::vector<int> keys;
    // Just the letter in front is used: "a" with E2 82 behind it gives 1, and the two bytes wait
    // for the third.
    EXPECT_EQ(DecodeKeys("a" + partial, false, keys), 1u) << Show({partial.begin(), partial.end()});
    EXPECT_EQ(Show(keys), Show({'a'}));
  }
}

// Whatever bytes arrive, the program reads whole keys: a 0 is always followed
// by an extended code, and nothing is left over once the terminal is quiet.
TEST(KeyDecoder, AnyBytesGiveWholeKeys) {
  // The fixed seed gives the same inputs in every run, so a failure can be repeated.
  std::mt19937 random(20261222);
  // Mostly parts of real sequences, because evenly random bytes would seldom form an escape
  // sequence or a UTF-8 character.
  const std::string pieces[] = {"\x1b", "[", "O", "1", ";", "5", "~", "A", "\xc3", "\xa9", "\xe2",
                                "\x82", "\xff", std::string(1, '\0'), "\r", "a"};
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    int length = static_cast<int>(random() % 12);
    // 0 to 11 bytes, so empty input is tried as well and must use 0 bytes and give no keys.
    for (int i = 0; i < length; ++i) {
      bytes += random() % 4 == 0 ? std::string(1, static_cast<char>(random() % 256))
                                 : pieces[random() % std::size(pieces)];
    }
    std::vector<int> keys;
    ASSERT_EQ(DecodeKeys(bytes, true, keys), bytes.size());
    for (size_t i = 0; i < keys.size(); ++i) {
      ASSERT_GE(keys[i], 0);
      // The highest Unicode code point.
      ASSERT_LE(keys[i], 0x10FFFF);
      if (keys[i] == 0) {
        // Has to hold before keys[i + 1] is read; an ASSERT leaves the test here, where an EXPECT
        // would read on past the end.
        ASSERT_LT(i + 1, keys.size());
        ASSERT_GT(keys[i + 1], 0);
        ASSERT_LT(keys[i + 1], 256);
        // Steps over the extended code, so that it is not checked as a key of its own.
        ++i;
      }
    }
  }
}

}  // namespace
