#include <gtest/gtest.h>

#include <vector>

#include "console/entry.h"
#include "console/screen.h"
#include "terminal/memory_console.h"
#include "tests/support/console_fixture.h"

namespace {

class EntryTest : public ConsoleTest {
 protected:
  // Runs the real field at column 10, row 5 and returns what it gave.
  long double Real(const std::string& script, long double value, int width, int decimals,
                   TerminatingKey* key = nullptr) {
    TerminatingKey ended;
    Drive(script, [&] { ended = ReadReal(value, width, decimals, 10, 5); });
    if (key) *key = ended;
    return value;
  }
  int32_t Integer(const std::string& script, int32_t value, int width = 8) {
    Drive(script, [&] { ReadInteger(value, width, 10, 5); });
    return value;
  }
  // Runs `action` with `script` and stops it where the script runs dry, so
  // the open field can be looked at.
  template <typename Action>
  void StopInside(const std::string& script, Action action) {
    con.Type(script);
    EXPECT_THROW(action(), KeyScriptExhausted);
  }
};

struct RealCase {
  const char* script;
  long double value;
  int decimals;
  long double expected;
  int beeps;
};

TEST_F(EntryTest, RealFieldReadsWhatWasTyped) {
  const RealCase cases[] = {
      {"{Enter}", 0.12345L, 3, 0.12345L, 0},           // unchanged: exact value, not 0.123
      {"2.5{Enter}", 0.12345L, 3, 2.5L, 0},            // typing replaces
      {"{Left}7{Enter}", 1.5L, 1, 1.75L, 0},           // Left, then typing inserts
      {"{BS}{BS}{BS}{Enter}5{Enter}", 1.5L, 1, 5, 1},  // empty field beeps and stays
      {"-{Enter}4{Enter}", 1.5L, 1, 4, 1},             // a lone sign beeps and stays
      {"-{Enter}{Right}3{Enter}", 1.5L, 1, -3, 1},        // the field reopens with the typed text
      {".{Enter}", 1.5L, 1, 0, 0},                     // a lone point is 0
      {"-.{Enter}", 1.5L, 1, 0, 0},
      {"a1xb2z{Enter}", 1.5L, 1, 12, 0},  // letters are dropped silently
      {"1e2{Enter}", 1.5L, 1, 100, 0},
      {"2.5E-1{Enter}", 1.5L, 1, 0.25L, 0},
      {"e2{Enter}3{Enter}", 1.5L, 1, 3, 1},    // exponent without mantissa
      {"1e{Enter}6{Enter}", 1.5L, 1, 6, 1},    // exponent without digits
      {"1-2{Enter}7{Enter}", 1.5L, 1, 7, 1},   // text left over
      {"1..2{Enter}8{Enter}", 1.5L, 1, 8, 1},  // a second point is left over
      {"1e99999{Enter}9{Enter}", 1.5L, 1, 9, 1},  // too large to hold
      {"{CtrlLeft}{Del}9{Enter}", 1.5L, 1, 9.5L, 0},
      {"{Ins}{CtrlLeft}42{Enter}", 1.5L, 1, 425, 0},  // overwrite mode
      {"{Left}{Left}{Left}{BS}{Enter}", 12.5L, 1, 2.5L, 0},
      {"{Right}{Del}{Enter}", 1.5L, 1, 1.5L, 0},  // nothing to delete, text unchanged
      {"1{Left}{Left}{Left}0{Enter}", 1.5L, 1, 1, 0},
      // The exponent form " 1.2E+0013" starts with a blank; edits of it read.
      {"{BS}{BS}{BS}{BS}{BS}{BS}{Enter}", 1.2e13L, 1, 1.2L, 0},
      {"{BS}4{Enter}", 1.2e13L, 1, 1.2e14L, 0},
  };
  for (const RealCase& c : cases) {
    con.ResetBeeps();
    EXPECT_EQ(Real(c.script, c.value, 8, c.decimals), c.expected) << c.script;
    EXPECT_EQ(con.Beeps(), c.beeps) << c.script;
  }
}

TEST_F(EntryTest, IntegerFieldTakesOnlyDigitsAndMinus) {
  const struct {
    const char* script;
    int32_t value, expected;
    int beeps;
  } cases[] = {
      {"{Enter}", 42, 42, 0},
      {"1e3{Enter}", 42, 13, 0},
      {"1.5{Enter}", 42, 15, 0},
      {"-17{Enter}", 42, -17, 0},
      {"2147483647{Enter}", 0, 2147483647, 0},
      {"-2147483647{Enter}", 0, -2147483647, 0},
      {"2147483648{Enter}{Enter}", 7, 7, 1},  // too large: back to the value it had
      {"-2147483648{Enter}5{Enter}", 7, 5, 1},
      {"9999999999{Enter}{Enter}", 7, 7, 1},
  };
  for (const auto& c : cases) {
    con.ResetBeeps();
    EXPECT_EQ(Integer(c.script, c.value), c.expected) << c.script;
    EXPECT_EQ(con.Beeps(), c.beeps) << c.script;
  }
}

TEST_F(EntryTest, TerminatingKeyIsReturned) {
  const struct {
    const char* script;
    int character, code;
  } cases[] = {
      {"{Enter}", KeyEnter, 0}, {"{Esc}", KeyEsc, 0},        {"3{Tab}", KeyTab, 0},
      {"{Up}", 0, ExtUp},       {"{Down}", 0, ExtDown},      {"{Home}", 0, ExtHome},
      {"{End}", 0, ExtEnd},     {"{ShiftTab}", 0, ExtShiftTab}, {"{F10}", 0, ExtF1 + 9},
      {"{PgDn}", 0, ExtPgDn},
  };
  for (const auto& c : cases) {
    TerminatingKey key;
    Real(c.script, 1.5L, 8, 1, &key);
    EXPECT_EQ(key.Char, c.character) << c.script;
    EXPECT_EQ(key.Code, c.code) << c.script;
  }
  con.PushKey(1);  // a control character that is not in the number set ends the edit
  TerminatingKey key;
  long double value = 2;
  Drive("", [&] { key = ReadReal(value, 8, 1, 10, 5); });
  EXPECT_EQ(key.Char, 1);
}

TEST_F(EntryTest, FieldIsRightAlignedAndAcceptedInNormalColours) {
  long double value = 1.5L;
  StopInside("", [&] { ReadReal(value, 6, 1, 20, 3); });
  EXPECT_EQ(Cells(3, 20, 25), "   1.5");
  for (int x = 23; x <= 25; ++x) {
    EXPECT_EQ(Cell(x, 3).Foreground, White);
    EXPECT_EQ(Cell(x, 3).Background, Blue);
  }
  EXPECT_EQ(ConWhereX(), 26);  // the cursor starts after the text

  ConInstall(&con);
  con.ClearKeys();
  ConSetColours({Yellow, Red});
  Drive("{Left}{Left}{BS}7{Enter}", [&] { ReadReal(value, 6, 1, 20, 3); });
  EXPECT_EQ(value, 7.5L);
  EXPECT_EQ(Cells(3, 20, 25), "   7.5");
  for (int x = 20; x <= 25; ++x) {
    EXPECT_EQ(Cell(x, 3).Foreground, LightCyan);
    EXPECT_EQ(Cell(x, 3).Background, Black);
  }
  EXPECT_EQ(ConColours().Foreground, Yellow);  // the caller's colours come back
  EXPECT_EQ(ConColours().Background, Red);
}

TEST_F(EntryTest, WidthSixFieldGrowsLeftWithinItsColumnsAndIsBlankedBack) {
  // 1.5 stands at columns 23..25 of a field at 20..25; typing starts there,
  // grows left to column 20 and then scrolls inside the six columns.
  long double value = 1.5L;
  StopInside("123", [&] { ReadReal(value, 6, 1, 20, 3); });
  EXPECT_EQ(Cells(3, 19, 26), "    123 ");
  ConInstall(&con);
  con.ClearKeys();
  StopInside("1234567", [&] { ReadReal(value, 6, 1, 20, 3); });
  EXPECT_EQ(Cells(3, 18, 26), "  34567  ");
  EXPECT_EQ(Cell(20, 3).Background, Blue);
  EXPECT_EQ(Cell(19, 3).Background, Black);

  ConInstall(&con);
  con.ClearKeys();
  Drive("0000012{Enter}", [&] { ReadReal(value, 6, 1, 20, 3); });
  EXPECT_EQ(value, 12);
  EXPECT_EQ(Cells(3, 18, 26), "    12.0 ");
  EXPECT_EQ(Cell(19, 3).Background, Black);
}

TEST_F(EntryTest, LongTextLeftOfAcceptedValueIsCleared) {
  // 123456789 does not fit 6 columns: it is shown from column 20 on and a
  // short answer must not leave pieces of the edit behind.
  long double value = 123456789.0L;
  Drive("5{Enter}", [&] { ReadReal(value, 6, 3, 20, 3); });
  EXPECT_EQ(value, 5);
  EXPECT_EQ(Cells(3, 20, 31), " 5.000      ");
  EXPECT_EQ(Cell(29, 3).Background, Black);
}

TEST_F(EntryTest, RangeMessageUntilTheValueFits) {
  int32_t value = 5;
  StopInside("200{Enter}", [&] { ReadIntegerInRange(value, 3, 40, 5, 24, 0, 159); });
  const std::string message = "# It should be at least 0 and at most 159 .  Try again.";
  EXPECT_EQ(Cells(24, 1, static_cast<int>(message.size())), message);
  EXPECT_EQ(Cells(24, static_cast<int>(message.size()) + 1, 80), std::string(80 - message.size(), ' '));
  EXPECT_EQ(Cell(1, 24).Foreground, LightMagenta);
  EXPECT_EQ(Cell(1, 24).Background, Black);
  EXPECT_EQ(Cells(5, 40, 42), "200");  // the field reopens on the rejected value
  EXPECT_EQ(Cell(40, 5).Background, Blue);
  EXPECT_EQ(con.Beeps(), 1);

  ConInstall(&con);
  con.ClearKeys();
  con.ResetBeeps();
  value = 5;
  Drive("200{Enter}{Enter}{Esc}7{Esc}", [&] { ReadIntegerInRange(value, 3, 40, 5, 24, 0, 159); });
  EXPECT_EQ(value, 7);
  EXPECT_EQ(con.Beeps(), 3);  // the rejected value accepted unchanged, then Esc: refused each time
  EXPECT_EQ(Cells(24, 1, 79), std::string(79, ' '));
  EXPECT_EQ(Cells(5, 40, 42), "  7");
  EXPECT_EQ(ConWhereX(), 40);
  EXPECT_EQ(ConWhereY(), 5);
}

// Typing past a field's width never writes over the label before it or the
// text after it, for every width the program's fields have, nor does
// Backspace after it; the field's own columns hold the end of what was typed.
TEST_F(EntryTest, TypingPastAFieldsWidthLeavesItsLabelAndTheRowAroundIt) {
  for (int width : {2, 3, 6, 7, 8, 9, 10, 13}) {
    for (bool integer : {false, true}) {
      SCOPED_TRACE(std::to_string(width) + (integer ? " integer" : " real"));
      const std::string label = "Number of nodes: ";
      const int x = static_cast<int>(label.size()) + 1;
      const std::string typed = std::string(static_cast<size_t>(width) + 5, '1') + "2345";
      for (const std::string& script : {typed, typed + "{BS}{BS}{BS}{BS}{BS}{BS}{BS}"}) {
        SCOPED_TRACE(script);
        ConInstall(&con);
        con.ClearKeys();
        PlaceCursor(1, 5, Yellow, Black);
        ConWrite(label);
        ConGotoXY(x + width + 1, 5);
        ConWrite("| after");
        ConGotoXY(x, 5);
        StopInside(script, [&] {
          if (integer) {
            int32_t value = 1;
            ReadIntegerInRange(value, width, x, 5, 24, 0, 99);
          } else {
            long double value = 1;
            ReadRealInRange(value, width, 0, x, 5, 24, 0, 99);
          }
        });
        EXPECT_EQ(Row(5).substr(0, label.size()), label);
        EXPECT_EQ(Row(5).substr(static_cast<size_t>(x + width), 7), "| after");
        for (int column = 1; column < x; ++column) EXPECT_EQ(Cell(column, 5).Foreground, Yellow) << column;
        if (script == typed) {
          // The end of the text stands in the field, the cursor after it.
          EXPECT_EQ(Row(5).substr(static_cast<size_t>(x - 1), static_cast<size_t>(width - 1)),
                    typed.substr(typed.size() - static_cast<size_t>(width - 1)));
        }
      }
    }
  }
}

// A value too large for an integer is refused, and nothing of it (nor of
// the exponent form written for it) stays on the row around the field.
TEST_F(EntryTest, RejectedTooLargeIntegerLeavesNothingOnTheRow) {
  const struct {
    const char* script;
    int width, x;
  } cases[] = {
      {"99999999999{Enter}", 3, 40},
      {"-99999999999{Enter}", 3, 40},
      {"99999999999{Enter}", 8, 10},
      {"2147483648{Enter}", 3, 70},  // one past the largest integer
  };
  for (const auto& c : cases) {
    ConInstall(&con);
    con.ClearKeys();
    NormalColours();
    int32_t value = 5;
    StopInside(c.script, [&] { ReadIntegerInRange(value, c.width, c.x, 5, 24, 0, 159); });
    std::string expected = std::string(static_cast<size_t>(c.x - 1), ' ') +
                           std::string(static_cast<size_t>(c.width - 1), ' ') + "5";
    expected.resize(80, ' ');
    EXPECT_EQ(Row(5), expected) << c.script << "\n" << Screen();
    EXPECT_EQ(value, 5) << c.script;
  }
}

TEST_F(EntryTest, RealRangeMessageShowsTheLimitsWithTheFieldsDecimals) {
  long double value = 1;
  StopInside("0{Enter}", [&] { ReadRealInRange(value, 9, 3, 30, 6, 24, 0.001L, 1000); });
  const std::string message = "# It should be at least 0.001 and at most 1000.000 .  Try again.";
  EXPECT_EQ(Cells(24, 1, static_cast<int>(message.size())), message);
}

TEST_F(EntryTest, RangeLimitsAreInclusive) {
  const struct {
    const char* script;
    int32_t value, min, max, expected;
    int beeps;
  } cases[] = {
      {"{Enter}", 0, 0, 0, 0, 0},  {"1{Enter}0{Enter}", 0, 0, 0, 0, 1},
      {"{Enter}", 159, 0, 159, 159, 0}, {"-1{Enter}0{Enter}", 5, 0, 159, 0, 1},
      {"{Enter}3{Enter}", 9, 0, 5, 3, 1},  // a default outside the limits is refused too
  };
  for (const auto& c : cases) {
    con.ResetBeeps();
    int32_t value = c.value;
    Drive(c.script, [&] { ReadIntegerInRange(value, 3, 40, 5, 24, c.min, c.max); });
    EXPECT_EQ(value, c.expected) << c.script;
    EXPECT_EQ(con.Beeps(), c.beeps) << c.script;
  }
}

TEST_F(EntryTest, MessageRowIsBlankAfterEverySuccessfulEntry) {
  PlaceCursor(1, 24, Yellow, Red);
  FillRow(1, 80, 24, U'x');
  PlaceCursor(1, 1, LightGreen, Black);
  long double value = 2;
  Drive("{Enter}", [&] { ReadRealInRange(value, 6, 2, 10, 5, 24, 0, 10); });
  EXPECT_EQ(Cells(24, 1, 79), std::string(79, ' '));
  EXPECT_EQ(Cell(80, 24).Char, U'x');
  EXPECT_EQ(Cell(1, 24).Background, Black);  // blanked in the caller's colours
  EXPECT_EQ(Cell(1, 24).Foreground, LightGreen);
}

TEST_F(EntryTest, ReadTextEditsCodePoints) {
  const struct {
    const char* script;
    const char* start;
    const char* expected;
  } cases[] = {
      {"{Enter}", "MODELS", "MODELS"},
      {"Grüße{Enter}", "old", "Grüße"},
      {"{BS}ß{Enter}", "Straße", "Straßß"},
      {"{Left}{Left}{Del}{Enter}", "añob", "añb"},
      {"{CtrlLeft}→{CtrlRight}←{Enter}", "x", "→x←"},
      {"a\x7f" "b{Enter}", "", "ab"},  // 127 is not a text character
  };
  for (const auto& c : cases) {
    std::string text = c.start;
    PlaceCursor(5, 7, Yellow, Black);
    Drive(c.script, [&] { ReadText(text); });
    EXPECT_EQ(text, c.expected) << c.script;
    EXPECT_EQ(Cells(7, 5, 4 + static_cast<int>(DecodeUtf8(text).size())), text);
    EXPECT_EQ(Cell(5, 7).Foreground, LightCyan);
    EXPECT_EQ(ConColours().Foreground, Yellow);
  }
}

TEST_F(EntryTest, TextSetTakesControlCharactersButNotTheEditingOnes) {
  const struct {
    int key;
    bool entered;
  } cases[] = {{1, true}, {31, true}, {7, false}, {9, false}, {13, false}, {27, false}};
  for (const auto& c : cases) {
    std::string text;
    PlaceCursor(1, 3, Yellow, Black);
    con.PushKey(c.key);
    TerminatingKey key;
    Drive(c.entered ? "{Enter}" : "", [&] { key = ReadText(text); });
    EXPECT_EQ(text.size(), c.entered ? 1u : 0u) << c.key;
    EXPECT_EQ(key.Char, c.entered ? KeyEnter : c.key) << c.key;
  }
}

TEST_F(EntryTest, LongTextsScrollInsideTheRow) {
  std::string text;
  PlaceCursor(1, 25, Yellow, Black);
  Drive(std::string(300, 'a') + "{Enter}", [&] { ReadText(text); });
  EXPECT_EQ(text, std::string(255, 'a'));  // the field holds 255 characters
  EXPECT_EQ(con.Beeps(), 45);
  // The last row keeps its bottom right cell free, so nothing scrolls; the
  // end of the text is shown with the cell for the cursor after it.
  EXPECT_EQ(Cells(25, 1, 80), std::string(78, 'a') + "  ");
  EXPECT_EQ(Row(24), std::string(80, ' '));

  // A given text longer than the field (columns 30 to 80) is kept whole and
  // scrolls inside the field; the 29 columns left of it keep their text.
  const std::string path = "/" + std::string(99, 'p');
  const std::string left(29, ' ');
  const struct {
    const char* script;
    std::string expected, shown;
  } cases[] = {
      {"{Enter}", path, left + std::string(50, 'p') + " "},
      {"{CtrlLeft}{Del}x{Enter}", "x" + path.substr(1), left + "x" + std::string(50, 'p')},
      {"{CtrlLeft}{Right}{BS}{Enter}", path.substr(1), left + std::string(51, 'p')},
      {"z{Enter}", "z", left + "z" + std::string(50, ' ')},
  };
  for (const auto& c : cases) {
    std::string long_text = path;
    ConClearScreen();
    PlaceCursor(30, 3, Yellow, Black);
    Drive(c.script, [&] { ReadText(long_text); });
    EXPECT_EQ(long_text, c.expected) << c.script;
    EXPECT_EQ(Row(3), c.shown) << c.script;
    EXPECT_EQ(Row(4), std::string(80, ' ')) << c.script;
  }
}

TEST_F(EntryTest, ScrollingFieldFollowsTheCursor) {
  std::string text = std::string(40, 'a') + std::string(60, 'b');
  PlaceCursor(1, 3, Yellow, Black);
  con.Type("{CtrlLeft}");
  EXPECT_THROW(ReadText(text), KeyScriptExhausted);
  EXPECT_EQ(Row(3), std::string(40, 'a') + std::string(40, 'b'));
  EXPECT_EQ(ConWhereX(), 1);
  ConInstall(&con);
  PlaceCursor(1, 3, Yellow, Black);
  con.Type("{CtrlLeft}{CtrlRight}");
  EXPECT_THROW(ReadText(text), KeyScriptExhausted);
  EXPECT_EQ(Row(3), std::string(19, 'a') + std::string(60, 'b') + " ");
  EXPECT_EQ(ConWhereX(), 80);
}

}  // namespace

namespace {

// Keys of every kind: printable and control characters, odd code points,
// and extended keys with any code.
std::vector<int> OddKeys(uint32_t seed, int count) {
  std::vector<int> keys;
  const int odd[] = {-1, -200, 0x110000, 0xD800, 0x10FFFF, 127, 255, 7, 0x1F600};
  for (int i = 0; i < count; ++i) {
    seed = seed * 1664525u + 1013904223u;
    uint32_t r = seed >> 8;
    switch (r % 6) {
      case 0: keys.push_back(0); keys.push_back(static_cast<int>(r / 6 % 256)); break;
      case 1: keys.push_back(odd[r / 6 % 9]); break;
      case 2: keys.push_back(static_cast<int>(r / 6 % 32)); break;
      default: keys.push_back(static_cast<int>(32 + r / 6 % 96)); break;
    }
  }
  return keys;
}

class OddKeysTest : public EntryTest {};

TEST_F(OddKeysTest, FieldsStayOnTheirRow) {
  for (uint32_t seed : {1u, 2u, 3u, 42u, 2026u}) {
    std::vector<int> keys = OddKeys(seed, 2000);
    ConInstall(&con);
    con.ClearKeys();
    for (int key : keys) con.PushKey(key);
    std::string text = "start";
    // Each edit ends on some key; keep editing until the keys run out.
    PlaceCursor(40, 10, Yellow, Black);
    try {
      for (;;) {
        ConGotoXY(40, 10);
        ReadText(text);
        ASSERT_LE(DecodeUtf8(text).size(), 255u);
        long double value = 1;
        ReadRealInRange(value, 8, 3, 20, 12, 24, -1e6L, 1e6L);
        ASSERT_TRUE(value >= -1e6L && value <= 1e6L);
      }
    } catch (const KeyScriptExhausted&) {
    }
    for (int row : {1, 9, 11, 13, 23, 25}) {
      EXPECT_EQ(Row(row), std::string(80, ' ')) << "seed " << seed << " row " << row << "\n" << Screen();
    }
  }
}

}  // namespace
