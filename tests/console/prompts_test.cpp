/*
 * Checks the one-letter question and the console helpers beside it, from number text and the file
 * test to row filling, the beep and the colours. AskKey writes its choices at the caller's cursor,
 * shows the first letter as the default and waits until Enter or a listed letter comes. The screen
 * tests read back cells, cursor and colours after the calls.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "console/prompts.h"
#include "console/screen.h"
#include "tests/support/console_fixture.h"

namespace {

class PromptsTest : public ConsoleTest {};

TEST_F(PromptsTest, AskKeyAnswers) {
  // Letters match in either case, Enter gives the first one, and each other key costs one beep:
  // "{Esc}7{Tab}y" is refused three times before y answers.
  const struct {
    const char* letters;
    const char* script;
    char answer;
    int beeps;
  } cases[] = {
      {"YN", "{Enter}", 'Y', 0},      {"YN", "n", 'N', 0},
      {"YN", "xN", 'N', 1},           {"YN", "{Esc}7{Tab}y", 'Y', 3},
      {"NY", "{Enter}", 'N', 0},      {"Y", "ny", 'Y', 1},
      {"AP", "{Down}p", 'P', 1},      // the code of Down is 80 ("P"): refused
      {"NWC", "{F2}{Left}w", 'W', 2}, {"CS", "s", 'S', 0},
  };
  for (const auto& c : cases) {
    con.ResetBeeps();
    ConClearScreen();
    PlaceCursor(1, 3, LightRed, Blue);
    ConWrite("Delete");
    char answer = 0;
    Drive(c.script, [&] { answer = AskKey(c.letters); });
    EXPECT_EQ(answer, c.answer) << c.letters << " " << c.script;
    EXPECT_EQ(con.Beeps(), c.beeps) << c.letters << " " << c.script;
    std::string shown = std::string(" - (") + c.letters[0];
    for (const char* l = c.letters + 1; *l; ++l) shown += std::string("/") + *l;
    shown += ")? ";
    std::string row = Row(3);
    EXPECT_EQ(row.substr(0, 6 + shown.size() + 1), "Delete" + shown + c.answer);
    // "Delete" fills columns 1 to 6. For YN the choices take 10 characters, so the answer is in
    // column 17 and the cursor ends in column 18.
    int answerColumn = 7 + static_cast<int>(shown.size());
    EXPECT_EQ(Cell(answerColumn, 3).Foreground, LightCyan);
    EXPECT_EQ(Cell(answerColumn, 3).Background, Blue);
    EXPECT_EQ(Cell(7, 3).Foreground, LightRed);
    EXPECT_EQ(ConWhereX(), answerColumn + 1);
    EXPECT_EQ(ConColours().Foreground, LightRed);
    EXPECT_EQ(ConColours().Background, Blue);
  }
}

TEST_F(PromptsTest, AskKeyWaitsOnTheDefaultLetter) {
  PlaceCursor(1, 3, LightRed, Black);
  ConWrite("Save");
  con.Type("");
  EXPECT_THROW(AskKey("YN"), KeyScriptExhausted);
  EXPECT_EQ(Cells(3, 1, 15), "Save - (Y/N)? Y");
  EXPECT_EQ(ConWhereX(), 15);
}

TEST_F(PromptsTest, AskKeyAtTheRowEndOverwritesTheDefault) {
  PlaceCursor(64, 3, LightRed, Black);
  ConWrite("Delete");  // the default letter lands on column 80 and the cursor wraps
  Drive("n", [&] { AskKey("YN"); });
  EXPECT_EQ(Cells(3, 64, 80), "Delete - (Y/N)? N");
  // The cursor had already wrapped to row 4, so the answer must go back to column 80 of row 3; a
  // blank row 4 shows that it did.
  EXPECT_EQ(Row(4), std::string(80, ' '));
  EXPECT_EQ(ConWhereY(), 4);
  EXPECT_EQ(ConWhereX(), 1);
}

TEST(IntToText, Decimal) {
  const struct {
    int32_t value;
    const char* text;
  } cases[] = {{0, "0"}, {-12, "-12"}, {159, "159"}, {2147483647, "2147483647"},
               {-2147483647 - 1, "-2147483648"}};
  for (const auto& c : cases) EXPECT_EQ(IntToText(c.value), c.text);
}

TEST(FileExists, OnlyOpenableFiles) {
  TempDir dir;
  std::ofstream(dir.File("ANT.HE")) << "x";
  EXPECT_TRUE(FileExists(dir.File("ANT.HE")));
  // A directory exists but is no file, so it counts as missing.
  EXPECT_FALSE(FileExists(dir.Path()));
  EXPECT_FALSE(FileExists(dir.File("MISSING.HE")));
  EXPECT_FALSE(FileExists(dir.File("nowhere/ANT.HE")));
  EXPECT_FALSE(FileExists(""));
}

class ScreenTest : public ConsoleTest {};

TEST_F(ScreenTest, FillRowAndPlaceCursor) {
  // Filling leaves the cursor one past x2, so 5 to 7 ends in column 8; a reversed range such as 7
  // to 5 paints nothing and leaves it at x1.
  const struct {
    int x1, x2;
    const char* cells;  // columns 4..8 of row 6 afterwards
    int cursorX;
  } cases[] = {{5, 5, " x   ", 6}, {5, 7, " xxx ", 8}, {7, 5, "     ", 7}, {4, 8, "xxxxx", 9}};
  for (const auto& c : cases) {
    ConClearScreen();
    PlaceCursor(1, 1, Yellow, Red);
    FillRow(c.x1, c.x2, 6, U'x');
    EXPECT_EQ(Cells(6, 4, 8), c.cells) << c.x1 << ".." << c.x2;
    EXPECT_EQ(ConWhereX(), c.cursorX);
    EXPECT_EQ(ConWhereY(), 6);
    if (c.x1 <= c.x2) {
      EXPECT_EQ(Cell(c.x1, 6).Background, Red);
    }
  }
}

TEST_F(ScreenTest, BeepTakesItsTenthOfASecondAndStops) {
  Beep();
  EXPECT_EQ(con.Beeps(), 1);
  EXPECT_EQ(con.VirtualMilliseconds(), 100);
  NormalColours();
  EXPECT_EQ(ConColours().Foreground, LightCyan);
  EXPECT_EQ(ConColours().Background, Black);
}

}  // namespace
