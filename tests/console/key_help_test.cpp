#include <gtest/gtest.h>

#include <cstring>

#include "console/entry.h"
#include "console/key_help.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "graphics/graphics.h"
#include "tests/support/console_fixture.h"

namespace {

class KeyHelpTest : public ConsoleTest {};

constexpr KeyHelpLine TableKeys[] = {
    {"Tab, Enter", "next field"},
    {"Esc", "back to the menu"},
};

// A screen of its own that waits for one key and gives it back.
int TableScreenKey() {
  KeyHelpScope help("The table", TableKeys);
  PlaceCursor(5, 7, Yellow, Black);
  ConWrite("Node 0:");
  int key = ConReadKey();
  return key == 0 ? 1000 + ConReadKey() : key;
}

TEST_F(KeyHelpTest, F1AndQuestionMarkShowTheKeysAndEscReturnsToTheScreenAsItWas) {
  for (const char* ask : {"{F1}", "?"}) {
    SCOPED_TRACE(ask);
    ConInstall(&con);
    ConClearScreen();
    PlaceCursor(1, 24, LightMagenta, Black);
    ConWrite("# a message that stands");
    PlaceCursor(20, 3, Green, Blue);
    const TextScreen before = ConScreen();
    int key = 0;
    con.Type(std::string(ask) + "x{Down}");
    // The help page is read while it waits for Esc: the keys typed on it
    // (x, Down) do nothing, Esc goes back, and the screen gets the next key.
    con.Type("{Esc}{Tab}");
    key = TableScreenKey();
    EXPECT_EQ(key, KeyTab);
    for (int row = 1; row <= ScreenRows; ++row) {
      if (row == 7) continue;
      EXPECT_EQ(Row(row), before.RowText(row)) << row;
    }
    EXPECT_EQ(Cells(7, 5, 11), "Node 0:");
    EXPECT_EQ(ConColours().Foreground, Yellow);  // the screen's own state is back
    EXPECT_EQ(ConWhereX(), 12);
  }
}

// The screens seen at each key wait.
std::vector<TextScreen> waits;
void KeepScreen() { waits.push_back(ConScreen()); }

TEST_F(KeyHelpTest, ThePageListsTheInnermostScreenFirstAndKeysInColumns) {
  waits.clear();
  ConOnKeyWait(KeepScreen);
  Drive("{F1}{Esc}y", [] {
    KeyHelpScope help("The table", TableKeys);
    AskKey("YN");
  });
  ConOnKeyWait(nullptr);
  ASSERT_GE(waits.size(), 2u);
  const TextScreen& page = waits[1];  // the wait for Esc on the help page
  std::vector<std::string> shown;
  for (int row = 1; row <= ScreenRows; ++row) shown.push_back(page.RowText(row));
  ASSERT_EQ(shown.size(), 25u);
  EXPECT_EQ(shown[0].substr(0, 10), "A question");
  EXPECT_EQ(page.Cell(1, 1).Foreground, Yellow);
  EXPECT_EQ(shown[1].substr(0, 60).find("  Y, N"), 0u) << shown[1];
  EXPECT_NE(shown[2].find("gives Y, the letter shown"), std::string::npos) << shown[2];
  EXPECT_NE(shown[3].find("Esc, other keys"), std::string::npos) << shown[3];
  EXPECT_EQ(shown[5].substr(0, 9), "The table");
  EXPECT_EQ(shown[6].substr(0, 28), "  Tab, Enter  next field    ");
  EXPECT_EQ(shown[7].substr(0, 28), "  Esc         back to the me");
  EXPECT_EQ(page.Cell(3, 7).Foreground, White);     // the keys
  EXPECT_EQ(page.Cell(15, 7).Foreground, LightCyan);  // what they do
  EXPECT_EQ(shown[24].substr(0, 30), "Esc returns to where you were.");
  // The page as KeyHelpPage gives it, for a screen that shows it itself.
  KeyHelpScope help("The table", TableKeys);
  const std::vector<std::string> rows = KeyHelpPage();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2], "  Esc         back to the menu");
}

TEST_F(KeyHelpTest, LongDescriptionsWrapAndAPageNeverRunsPastItsRows) {
  constexpr KeyHelpLine wide[] = {
      {"a very long key name that runs on", "and a description long enough to need a second row of the page, "
                                            "broken between words"},
  };
  KeyHelpScope help("Wide", wide);
  std::vector<std::string> page = KeyHelpPage();
  ASSERT_GE(page.size(), 3u);
  EXPECT_EQ(page[1], "  a very long key name that runs on");
  for (const std::string& row : page) EXPECT_LE(row.size(), 79u) << row;
  EXPECT_EQ(page[2].find("and a description"), 28u) << page[2];
  std::vector<KeyHelpLine> many(40, KeyHelpLine{"k", "does"});
  KeyHelpScope crowded("Crowded", many);
  EXPECT_EQ(KeyHelpPage().size(), 23u);  // cut to the page; the outer screen left out
}

TEST_F(KeyHelpTest, AQuestionMarkTypedIntoATextFieldIsText) {
  KeyHelpScope help("The table", TableKeys);
  std::string text = "name";
  PlaceCursor(10, 5, LightGreen, Black);
  Drive("what?{F1}{Esc}{Enter}", [&] { ReadText(text); });
  EXPECT_EQ(text, "what?");
  EXPECT_EQ(Cells(5, 10, 14), "what?");
  // In a number field "?" is no character of the field: it asks for help.
  long double value = 2;
  Drive("?{Esc}7{Enter}", [&] { ReadReal(value, 6, 1, 20, 8); });
  EXPECT_EQ(value, 7);
}

TEST_F(KeyHelpTest, WithoutAScreenHelpF1AndQuestionMarkReachTheCaller) {
  con.Type("{F1}?");
  EXPECT_EQ(ConReadKey(), 0);
  EXPECT_EQ(ConReadKey(), ExtF1);
  EXPECT_EQ(ConReadKey(), '?');
}

TEST_F(KeyHelpTest, OverAPictureTheHelpIsDrawnAndThePictureComesBackWhole) {
  ASSERT_TRUE(GraphOpen(""));
  GraphColour(Yellow);
  GraphMoveTo(10, 10);
  GraphLineTo(600, 400);
  GraphColour(LightCyan);
  GraphText(0, 460, "MENU: the picture's own keys");
  const std::vector<DrawnText> textsBefore = GraphShownTexts();
  Framebuffer before;
  std::memcpy(before.Pixels, GraphFramebuffer().Pixels, sizeof before.Pixels);
  {
    KeyHelpScope help("The table", TableKeys);
    con.Type("{F1}{Esc}q");
    EXPECT_EQ(GraphReadKey(), 'q');
  }
  // The help page was shown as a frame of texts alone: a yellow heading at
  // the top and none of the picture's line.
  int lineY = 200, lineX = 0;
  while (lineX < GraphicsWidth && before.Pixels[lineY][lineX] != Yellow) ++lineX;
  ASSERT_LT(lineX, GraphicsWidth);
  bool helpShown = false;
  for (size_t i = 0; i < graphics.FrameCount() && !helpShown; ++i) {
    const Framebuffer& f = graphics.Frame(i);
    bool heading = false;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 80; ++x) heading = heading || f.Pixels[y][x] == Yellow;
    helpShown = heading && f.Pixels[lineY][lineX] == 0;
  }
  EXPECT_TRUE(helpShown);
  EXPECT_EQ(std::memcmp(before.Pixels, GraphFramebuffer().Pixels, sizeof before.Pixels), 0);
  EXPECT_EQ(std::memcmp(before.Pixels, graphics.LastFrame().Pixels, sizeof before.Pixels), 0);
  const std::vector<DrawnText> textsAfter = GraphShownTexts();
  ASSERT_EQ(textsAfter.size(), textsBefore.size());
  EXPECT_EQ(textsAfter[0].Utf8, "MENU: the picture's own keys");
}

}  // namespace
