/*
 * Runs ChooseOption on a console that records its screen and takes scripted keys. Choose lets a
 * script run through to the Enter that makes the chooser return; StopInside lets the keys run out,
 * so that KeyScriptExhausted breaks off the chooser with the menu still on the screen. The chooser
 * works directly on the fixture's options and choice, padding the texts and writing the choice
 * back, so a test that needs a known start sets them first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "console/screen.h"
#include "terminal/codepage.h"
#include "tests/support/console_fixture.h"

namespace {

const char* const FullMenu[15] = {
    "Load a model.",          "Specify nominal segment length.", "Add a major element.",
    "Edit a major element.",  "Delete a major element.",         "Edit a major node.",
    "Translate major elements.", "Rotate major elements.",       "Mirror major elements.",
    "Check number of segments.", "View a major element.",        "View model.",
    "Save model.",            "Create input file for NEC.",      "Quit.",
};

class ChooseOptionTest : public ConsoleTest {
 protected:
  // Copies the texts, because the chooser pads them in place and the constant menus have to stay
  // as they are.
  void SetOptions(int count, const char* const* texts) {
    options.assign(texts, texts + count);
  }
  // Runs the chooser with `script`, first stopping it with the keys before
  // Enter when `look` is set, so the drawn screen can be checked.
  void Choose(const std::string& script, const std::string& title = "KORVANEX MODELLING FOR NEC") {
    Drive(script, [&] {
      ChooseOption(static_cast<int>(options.size()), options.data(), choice, title);
    });
  }
  void StopInside(const std::string& script, const std::string& title = "KORVANEX MODELLING FOR NEC") {
    con.Type(script);
    EXPECT_THROW(ChooseOption(static_cast<int>(options.size()), options.data(), choice, title),
                 KeyScriptExhausted);
  }
  void ExpectBar(int row, int left, int right) {
    for (int x = left; x <= right; ++x) {
      EXPECT_EQ(Cell(x, row).Foreground, White) << "column " << x;
      EXPECT_EQ(Cell(x, row).Background, Blue) << "column " << x;
    }
  }

  std::vector<std::string> options;
  int16_t choice = 1;
};

// Rows and columns count from 1. The frame's edges are rows of their own, so bottom is top + count
// + 1, which is 4 + 15 + 1 = 20 for the full menu. The title lies two rows above top, the help
// lines two and four below bottom.
struct LayoutCase {
  int count, titleRow, top, bottom, left, right, help1, help2;
};

TEST_F(ChooseOptionTest, LayoutOfTheMainMenus) {
  // Both menus hold the same longest text, 31 characters, so both frames are 35 columns wide, 23
  // to 57: two columns more on each side.
  const char* const EmptyMenu[4] = {"Load a model.", "Specify nominal segment length.",
                                    "Add a major element.", "Quit."};
  const LayoutCase cases[] = {
      {15, 2, 4, 20, 23, 57, 22, 24},
      {4, 8, 10, 15, 23, 57, 17, 19},
  };
  for (const LayoutCase& c : cases) {
    SetOptions(c.count, c.count == 15 ? FullMenu : EmptyMenu);
    choice = 1;
    ConInstall(&con);
    con.ClearKeys();
    StopInside("");
    const std::string title = "KORVANEX MODELLING FOR NEC";  // 26 characters: column 27
    EXPECT_EQ(Cells(c.titleRow, 27, 52), title);
    EXPECT_EQ(Cell(27, c.titleRow).Foreground, Yellow);
    // Columns count cells, not bytes: an arrow is three bytes in UTF-8 but one cell, so these 36
    // characters fill columns 22 to 57.
    EXPECT_EQ(Cells(c.help1, 22, 57), "Use <\u2191> and <\u2193> to choose an option.");
    EXPECT_EQ(Cells(c.help2, 22, 78), "Press <ENTER> to execute the option; <F1> shows the keys.");
    EXPECT_EQ(Cell(22, c.help1).Foreground, LightGreen);
    EXPECT_EQ(Cell(22, c.help2).Foreground, LightGreen);
    std::string width35(35, ' ');
    std::u32string lower(35, CodePageToUnicode(220)), upper(35, CodePageToUnicode(223));
    EXPECT_EQ(Cells(c.top, c.left, c.right), EncodeUtf8(lower));
    EXPECT_EQ(Cells(c.bottom, c.left, c.right), EncodeUtf8(upper));
    EXPECT_EQ(Cell(c.left - 1, c.top).Char, U' ');
    EXPECT_EQ(Cell(c.right + 1, c.top).Char, U' ');
    EXPECT_EQ(Cell(c.left, c.top).Foreground, LightRed);
    for (int i = 1; i <= c.count; ++i) {
      int row = c.top + i;
      std::string text = options[static_cast<size_t>(i - 1)];
      EXPECT_EQ(Cells(row, c.left, c.right), "\u2588" + text + "\u2588") << row;
      EXPECT_EQ(Cell(c.left, row).Foreground, LightRed);
      EXPECT_EQ(Cell(c.right, row).Foreground, LightRed);
      if (i > 1) {
        EXPECT_EQ(Cell(c.left + 2, row).Foreground, LightCyan);
      }
    }
    ExpectBar(c.top + 1, c.left + 1, c.right - 1);
    EXPECT_EQ(ConWhereX(), c.left + 2);
    EXPECT_EQ(ConWhereY(), c.top + 1);
    // Nothing else is on the screen.
    int written = 0;
    for (int y = 1; y <= 25; ++y) {
      for (int x = 1; x <= 80; ++x) written += Cell(x, y).Char != U' ';
    }
    auto nonBlank = [](const std::string& text) {
      int n = 0;
      for (char32_t ch : DecodeUtf8(text)) n += ch != U' ';
      return n;
    };
    // Two edges of 35 cells, two side blocks for each option, and the texts. The bar is made of
    // colour alone and adds no characters.
    int expected = nonBlank(title) + nonBlank("Use <\u2191> and <\u2193> to choose an option.") +
                   nonBlank("Press <ENTER> to execute the option; <F1> shows the keys.") + 2 * 35 + c.count * 2;
    for (const std::string& o : options) expected += nonBlank(o);
    EXPECT_EQ(written, expected);
  }
}

TEST_F(ChooseOptionTest, UpAndDownWrapAndOtherKeysBeep) {
  SetOptions(15, FullMenu);
  // Start 3 goes to 4, 5 and back to 4. A key that is neither Up, Down nor Enter beeps once and
  // leaves the choice, so Esc, Tab, BS, a and 7 make five beeps.
  const struct {
    const char* script;
    int start, chosen, beeps;
  } cases[] = {
      {"{Enter}", 1, 1, 0},
      {"{Up}{Enter}", 1, 15, 0},
      {"{Down}{Enter}", 15, 1, 0},
      {"{Down}{Down}{Up}{Enter}", 3, 4, 0},
      {"{Esc}{Tab}{BS}a7{Enter}", 5, 5, 5},
      {"{Left}{Right}{Home}{End}{PgUp}{PgDn}{F2}{Enter}", 6, 6, 7},
      {"{Enter}", 0, 1, 0},  // a choice outside the list starts on option 1
      {"{Enter}", 16, 1, 0},
      {"{Down}{Enter}", -3, 2, 0},
  };
  for (const auto& c : cases) {
    con.ResetBeeps();
    choice = static_cast<int16_t>(c.start);
    Choose(c.script);
    EXPECT_EQ(choice, c.chosen) << c.script;
    EXPECT_EQ(con.Beeps(), c.beeps) << c.script;
  }
}

TEST_F(ChooseOptionTest, BarMovesAndTheOldRowGoesBack) {
  SetOptions(15, FullMenu);
  choice = 15;
  StopInside("{Down}");  // from the last option to the first
  // With the frame's top on row 4, option 1 is on row 5 and option 15 on row 19; the bar fills the
  // columns between the side blocks.
  ExpectBar(5, 24, 56);
  for (int x = 24; x <= 56; ++x) EXPECT_EQ(Cell(x, 19).Background, Black);
  EXPECT_EQ(Cell(25, 19).Foreground, LightCyan);
}

TEST_F(ChooseOptionTest, SingleOptionKeepsTheBar) {
  const char* const one[1] = {"Only."};
  SetOptions(1, one);
  choice = 1;
  // Old and new row are the same here, so a bar painted before the old row is put back would
  // vanish.
  StopInside("{Up}{Down}");
  // 1 option: Top 11, Bottom 13, Width 5, Left 36, Right 44.
  EXPECT_EQ(Cells(12, 36, 44), "\u2588 Only. \u2588");
  ExpectBar(12, 37, 43);
  EXPECT_EQ(con.Beeps(), 0);
}

TEST_F(ChooseOptionTest, ReturnsOnACleanScreenWithTextsPadded) {
  const char* const texts[3] = {"ab", "", "abcde"};
  SetOptions(3, texts);
  choice = 2;
  ConSetColours({Yellow, Red});
  Choose("{Down}{Enter}");
  EXPECT_EQ(choice, 3);
  EXPECT_EQ(options, (std::vector<std::string>{"ab   ", "     ", "abcde"}));
  for (int y = 1; y <= 25; ++y) EXPECT_EQ(Row(y), std::string(80, ' '));
  EXPECT_EQ(Cell(40, 12).Background, Black);
  EXPECT_EQ(ConColours().Foreground, White);
  EXPECT_EQ(ConColours().Background, Black);
  EXPECT_EQ(ConWhereX(), 1);
  EXPECT_EQ(ConWhereY(), 1);

  // A second call on the padded texts draws the same screen.
  choice = 1;
  StopInside("", "T");
  std::string first = Screen();
  std::vector<std::string> again{"ab", "", "abcde"};
  options = again;
  ConInstall(&con);
  StopInside("", "T");
  EXPECT_EQ(Screen(), first);
}

TEST_F(ChooseOptionTest, TitleIsCentredOnColumnForty) {
  const char* const texts[1] = {"x"};
  SetOptions(1, texts);
  // The first column is 40 less half the length, rounded down: 40 - 3 / 2 = 39 for ABC.
  const struct {
    const char* title;
    int column;
  } cases[] = {{"ABC", 39}, {"ABCD", 38}, {"", 40}};
  for (const auto& c : cases) {
    ConInstall(&con);
    con.ClearKeys();
    StopInside("", c.title);
    int length = static_cast<int>(strlen(c.title));
    if (length > 0) {
      EXPECT_EQ(Cells(9, c.column, c.column + length - 1), c.title);
    }
    EXPECT_EQ(Cell(c.column - 1, 9).Char, U' ');
  }
}

TEST_F(ChooseOptionTest, NoTitleWhenTheListIsTooLong) {
  // From title to last help line a menu takes its count plus 8 rows: 23 for 15 options, but 27 for
  // 19, more than the screen's 25.
  std::vector<std::string> many(19, "option");
  options = many;
  StopInside("", "TITLE");
  for (int y = 1; y <= 25; ++y) EXPECT_EQ(Row(y).find("TITLE"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(ChooseOptionTest, OddKeysAlwaysEndOnAnOption) {
  uint32_t seed = 7;
  for (int i = 0; i < 3000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    // The shift leaves 24 bits, so r is never negative; the keys pushed below include negative
    // values and values beyond a byte.
    int r = static_cast<int>(seed >> 8);
    if (r % 4 == 0) {
      con.PushExtended(r / 4 % 256);
    } else {
      con.PushKey(r % 3 == 0 ? -r : r % 300);
    }
  }
  int chosen = 0;
  try {
    // Unless a check fails, the loop ends only when the 3000 keys run out and the exception leaves
    // it. Each return before that used up an Enter, and choice is carried into the next call.
    for (;;) {
      SetOptions(15, FullMenu);
      ChooseOption(15, options.data(), choice, "KORVANEX MODELLING FOR NEC");
      ASSERT_GE(choice, 1);
      ASSERT_LE(choice, 15);
      ++chosen;
    }
  } catch (const KeyScriptExhausted&) {
  }
  EXPECT_GT(chosen, 0);
  EXPECT_EQ(Cells(2, 27, 52), "KORVANEX MODELLING FOR NEC");  // still the menu's screen
  EXPECT_EQ(Row(25), std::string(80, ' '));
}

}  // namespace
