#include <gtest/gtest.h>

#include "terminal/codepage.h"
#include "terminal/memory_console.h"
#include "terminal/text_screen.h"

#include <string>
#include <vector>

TEST(TextScreen, WritesWrapScrollAndKeepColours) {
  TextScreen s;
  s.SetForeground(14);
  s.SetBackground(9);  // counts modulo 8
  s.MoveCursor(79, 25);
  s.Write("ab");  // b lands at column 80; the cursor wraps and the screen scrolls
  EXPECT_EQ(s.Cell(79, 24).Char, U'a');
  EXPECT_EQ(s.Cell(80, 24).Char, U'b');
  EXPECT_EQ(s.Cell(80, 24).Background, 1);
  EXPECT_EQ(s.CursorRow(), 25);
  EXPECT_EQ(s.CursorColumn(), 1);
}

TEST(TextScreen, InsertAndDeleteRowsInsideWindow) {
  TextScreen s;
  s.MoveCursor(1, 3);
  s.Write("three");
  s.MoveCursor(1, 4);
  s.Write("four");
  s.MoveCursor(1, 3);
  s.DeleteRow();
  EXPECT_EQ(s.RowText(3).substr(0, 4), "four");
  s.InsertRow();
  EXPECT_EQ(s.RowText(3), std::string(80, ' '));
  EXPECT_EQ(s.RowText(4).substr(0, 4), "four");
}

TEST(TextScreen, CodePageCharactersBecomeUnicode) {
  TextScreen s;
  s.Write(CP(219) + CP(24) + CP(248));
  EXPECT_EQ(s.RowText(1).substr(0, 8), "\u2588\u2191\u00B0");
}

// A wide character takes its cell and the next; writing over either half
// leaves no half behind.
TEST(TextScreen, WideCharactersTakeTwoCells) {
  const struct {
    int overColumn;  // 0: nothing written over
    const char* row;
  } cases[] = {
      {0, "a\u5929\u7ebfb"},
      {2, "ax \u7ebfb"},  // the first cell of the first wide character
      {3, "a x\u7ebfb"},  // its second cell
      {5, "a\u5929 xb"},
  };
  for (const auto& c : cases) {
    TextScreen screen;
    for (char32_t ch : std::u32string(U"a\u5929\u7ebfb")) screen.WriteWideChar(ch);
    EXPECT_EQ(screen.AbsoluteCursorColumn(), 7);
    EXPECT_EQ(screen.Cell(3, 1).Char, WideCharTail);
    if (c.overColumn > 0) {
      screen.MoveCursor(c.overColumn, 1);
      screen.WriteChar(U'x');
    }
    EXPECT_EQ(screen.RowText(1).substr(0, std::string(c.row).size()), c.row) << c.overColumn;
  }
  TextScreen screen;  // one that does not fit before the edge starts the next row
  screen.MoveCursor(80, 1);
  screen.WriteWideChar(U'\u5929');
  EXPECT_EQ(screen.Cell(80, 1).Char, U' ');
  EXPECT_EQ(screen.Cell(1, 2).Char, U'\u5929');
  EXPECT_EQ(screen.Cell(2, 2).Char, WideCharTail);
  EXPECT_EQ(DisplayWidth(U"\u5929\u7ebf.he"), 7);
}

TEST(MemoryConsole, ScriptKeysAndDryScriptThrows) {
  MemoryConsole con;
  con.Type("a{Up}{Enter}{{");
  TextScreen s;
  EXPECT_EQ(con.ReadKey(s), 'a');
  EXPECT_EQ(con.ReadKey(s), 0);
  EXPECT_EQ(con.ReadKey(s), ExtUp);
  EXPECT_EQ(con.ReadKey(s), KeyEnter);
  EXPECT_EQ(con.ReadKey(s), '{');
  EXPECT_THROW(con.ReadKey(s), KeyScriptExhausted);
}

TEST(TextScreen, WrappedWritesBreakBetweenWords) {
  const std::string forty = std::string(39, 'a') + " ";  // 40 columns with its blank
  const struct {
    int column;
    std::string text;
    std::vector<std::string> rows;  // from the cursor's row, blanks at the end dropped
  } cases[] = {
      {1, "short message", {"short message"}},
      {1, forty + std::string(30, 'b') + " No such file or directory",
       {forty + std::string(30, 'b') + " No such", "file or directory"}},
      {75, "abc defgh", {std::string(74, ' ') + "abc", "defgh"}},
      // A word that ends on the last column wraps by itself; the blank after
      // it does not open the next row.
      {77, "abcd efg", {std::string(76, ' ') + "abcd", "efg"}},
      // Only a word longer than the row is broken, where the row ends.
      {1, "x " + std::string(85, 'c'), {"x " + std::string(78, 'c'), std::string(7, 'c')}},
      {1, "two\n  lines", {"two", "  lines"}},
      {70, "end   ", {std::string(69, ' ') + "end"}},
  };
  for (const auto& c : cases) {
    TextScreen s;
    s.MoveCursor(c.column, 3);
    s.WriteWrapped(c.text);
    for (size_t k = 0; k < c.rows.size() + 1; ++k) {
      std::string row = s.RowText(3 + static_cast<int>(k));
      row.erase(row.find_last_not_of(' ') + 1);
      EXPECT_EQ(row, k < c.rows.size() ? c.rows[k] : "") << c.text << " row " << k;
    }
  }
}

TEST(TextScreen, WrappedWritesKeepToTheWindow) {
  TextScreen s;
  s.SetWindow(11, 5, 30, 10);
  s.WriteWrapped("one two three four five six");
  EXPECT_EQ(s.RowText(5).substr(10, 20), "one two three four  ");
  EXPECT_EQ(s.RowText(6).substr(10, 20), "five six            ");
}
