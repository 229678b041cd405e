/*
 * Checks the parts of a file picker by themselves (name order, shortening, grid arithmetic), then
 * runs the whole picker on real files in a temporary directory with scripted keys. A script that
 * ends in a choice or a cancel returns normally. One left unfinished throws KeyScriptExhausted
 * while the list is still open, and the test then reads the screen cells. Rows and columns count
 * from 1: names stand five to a row in 15-cell columns from column 2, in screen rows 2 to 16 at
 * most, with the frame around them.
 */
#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "console/file_chooser.h"
#include "console/file_prompts.h"
#include "terminal/codepage.h"
#include "platform/files.h"
#include "tests/support/console_fixture.h"

namespace {

TEST(FileListing, SortSkipsPointsAndKeepsEqualNamesInOrder) {
  const struct {
    std::vector<std::string> listed;
    std::vector<std::string> sorted;
  } cases[] = {
      {{"A.HE", "AB.HE"}, {"AB.HE", "A.HE"}},
      {{"AZ.HE", "A.HE"}, {"A.HE", "AZ.HE"}},
      {{"B.HE", "A.HE", "C.HE"}, {"A.HE", "B.HE", "C.HE"}},
      {{"AH.E", "A.HE", "AHE."}, {"AH.E", "A.HE", "AHE."}},  // equal without points: listing order
      {{"A.HE", "AHE.", "AH.E"}, {"A.HE", "AHE.", "AH.E"}},
      {{"ab.he", "AB.HE", "Ab.he"}, {"AB.HE", "Ab.he", "ab.he"}},
      {{"ANT9.HE", "ANT1.HE", "ANT10.HE"}, {"ANT10.HE", "ANT1.HE", "ANT9.HE"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> names = c.listed;
    SortFileNames(names);
    EXPECT_EQ(names, c.sorted) << c.listed[0];
  }
}

// Long names keep their start and their end with the extension; a wide
// character takes two of the 15 cells.
TEST(FileListing, NamesAreShortenedInTheMiddle) {
  // A 16-cell name such as fifteen-cells.he becomes 7 cells, the ellipsis and 7 cells, 15 in all.
  // An extension too long for its share is cut at its front. In the last case only three wide
  // characters fit before the ellipsis, since a fourth would need two cells where one is left, so
  // the result is 14 cells wide.
  const struct {
    const char* name;
    const char* shown;
  } cases[] = {
      {"ANT.he", "ANT.he"},
      {"fifteen-cells.he", "fifteen\u2026ells.he"},
      {"exactly-15-c.he", "exactly-15-c.he"},
      {"antenna-design-v1.he", "antenna\u2026n-v1.he"},
      {"antenna-design-v2.he", "antenna\u2026n-v2.he"},
      {"short.extension-name", "s\u2026xtension-name"},
      {"\u5929\u7ebf.he", "\u5929\u7ebf.he"},
      {"\u5929\u7ebf\u5929\u7ebf\u5929\u7ebf\u5929\u7ebf.he", "\u5929\u7ebf\u5929\u2026\u5929\u7ebf.he"},
  };
  for (const auto& c : cases) {
    const std::u32string shown = ShortenedName(c.name, ListColumnWidth);
    EXPECT_EQ(EncodeUtf8(shown), c.shown) << c.name;
    // An upper bound and not an equality: short names are not padded here, and a wide character
    // can leave one cell unused.
    EXPECT_LE(DisplayWidth(shown), ListColumnWidth) << c.name;
  }
}

// Five names go in a row, so 76 files need 16 rows with one name in the last, of which 15 are
// visible. A last row fill of 0 means that the last row is full, as with 5 or 75 files, not that
// it is empty.
TEST(FileListing, Geometry) {
  const struct {
    int files, rows, lastRowFill, visibleRows;
  } cases[] = {{1, 1, 1, 1}, {5, 1, 0, 1}, {7, 2, 2, 2}, {75, 15, 0, 15}, {76, 16, 1, 15}, {255, 51, 0, 15}};
  for (const auto& c : cases) {
    FileListGeometry g = ListGeometry(c.files);
    EXPECT_EQ(g.RowCount, c.rows) << c.files;
    EXPECT_EQ(g.LastRowFill, c.lastRowFill) << c.files;
    EXPECT_EQ(g.VisibleRows, c.visibleRows) << c.files;
  }
}

// Each test gets its own directory from dir, so the files one test makes don't show up in the
// listing of another.
class FileChooserTest : public ConsoleTest {
 protected:
  // The number is padded to three digits so that sorted order equals number order up to F999. File
  // i therefore stands in list row i / 5, column i % 5, both from 0, and the tests below rely on
  // that to predict cells. A second call adds to the files already there.
  void MakeFiles(int count, const std::string& extension = ".HE") {
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "F%03d%s", i, extension.c_str());
      std::ofstream(dir.File(name)) << "x";
    }
  }
  // Runs the chooser on the temporary directory; the directory field is
  // accepted as it stands.
  bool Choose(const std::string& keys, std::string& name) {
    directory = dir.Path();
    bool chosen = false;
    Drive("{Enter}" + keys, [&] { chosen = ChooseFile(directory, "he", name); });
    return chosen;
  }
  // The list area's text: the selected cell ends up white on blue.
  std::string Selected(int& row) const {
    // Finds the first blue cell, reading rows from the top, and returns the 15 cells from there. A
    // match with the name's leading blanks thus also proves that the highlight starts at the
    // column's left edge. Without a highlight the result is empty and row keeps its old value.
    for (int y = 2; y <= 16; ++y) {
      for (int x = 2; x <= 77; ++x) {
        if (Cell(x, y).Background == Blue) {
          row = y;
          return Cells(y, x, x + ListColumnWidth - 1);
        }
      }
    }
    return "";
  }
  // Columns of a row whose background is not black.
  std::string Highlighted(int row, int from, int to) const {
    // Returns the column numbers as text, so that a failed comparison with an empty string prints
    // which cells are wrongly coloured.
    std::string columns;
    for (int x = from; x <= to; ++x) {
      if (Cell(x, row).Background != Black) columns += std::to_string(x) + " ";
    }
    return columns;
  }

  TempDir dir;
  std::string directory;
};

TEST_F(FileChooserTest, SevenFilesMoveWithinTheirRows) {
  MakeFiles(7);
  // The grid is F000 to F004 above F005 and F006. Left and Right wrap within a row, while Up and
  // Down stop at the first and last row. Left, Right, Right goes F004, F000, F001.
  const struct {
    const char* keys;
    const char* chosen;
  } cases[] = {
      {"", "F000.HE"},
      {"{Right}{Right}{Right}{Down}", "F006.HE"},  // column 4 of row 1 to column 2 of row 2
      {"{Down}{Right}", "F006.HE"},                // the last name stays
      {"{Down}{Left}", "F006.HE"},                 // the first goes to the last of its row
      {"{Down}{Left}{Left}", "F005.HE"},
      {"{Left}", "F004.HE"},  // row 1 wraps within itself
      {"{Left}{Right}{Right}", "F001.HE"},
      {"{Up}{Up}", "F000.HE"},
      {"{Down}{Down}{Down}", "F005.HE"},
      {"{Down}{Up}{Right}", "F001.HE"},
      {"x{Tab}{F2}{Home}{Right}", "F001.HE"},  // other keys change nothing
  };
  for (const auto& c : cases) {
    std::string name;
    ASSERT_TRUE(Choose(std::string(c.keys) + "{Enter}", name)) << c.keys;
    EXPECT_EQ(name, c.chosen) << c.keys;
  }
}

TEST_F(FileChooserTest, DrawsTheFramedListing) {
  MakeFiles(7);
  // Of the six entries made here and below, only lower.he and Mixed.He join the seven listed
  // files. The extension matches in either case, while another extension, a leading point or being
  // a directory keeps an entry out. That gives the count of 9 checked below.
  std::ofstream(dir.File("lower.he")) << "x";
  std::ofstream(dir.File("Mixed.He")) << "x";
  std::ofstream(dir.File("notes.txt")) << "x";
  std::ofstream(dir.File(".hidden.he")) << "x";
  std::filesystem::create_directory(dir.File("folder.he"));
  directory = dir.Path();
  std::string name;
  // No closing Enter or Esc: the keys run out with the list open, which keeps the drawing on the
  // screen for the checks.
  con.Type("{Enter}{Right}");
  EXPECT_THROW(ChooseFile(directory, "he", name), KeyScriptExhausted);

  const std::string block = CP(219);
  std::string full;
  for (int i = 0; i < 78; ++i) full += block;
  EXPECT_EQ(Cells(1, 1, 4) + Cells(1, 5 + 5 + static_cast<int>(dir.Path().size()), 78),
            block + block + block + block + full.substr(0, block.size() * (78 - 4 - 5 - dir.Path().size())));
  EXPECT_EQ(Cells(1, 5, 4 + static_cast<int>(dir.Path().size()) + 5), dir.Path() + "/*.HE");
  EXPECT_EQ(Cell(5, 1).Foreground, Yellow);
  EXPECT_EQ(Cell(5, 1).Background, Red);
  EXPECT_EQ(Cell(1, 1).Foreground, Red);
  for (int y = 2; y <= 3; ++y) {
    EXPECT_EQ(Cells(y, 1, 1), block);
    EXPECT_EQ(Cells(y, 78, 78), block);
  }
  // The lower frame row comes right after the last visible list row and carries the counts. Nine
  // files fill rows 2 and 3, so it is row 4 here; a full list puts it in row 17.
  const std::string counts = "Number of files : 9     Space available on disk : ";
  EXPECT_EQ(Cells(4, 4, 3 + static_cast<int>(counts.size())), counts);
  EXPECT_EQ(Cells(5, 1, 40), std::string(40, ' '));
  EXPECT_EQ(Cells(6, 1, 39), "  Use <" + CP(24) + "> <" + CP(25) + "> <" + CP(26) + "> <" + CP(27) +
                                 "> to choose a file.");
  EXPECT_EQ(Cells(7, 1, 45), "  Press <ENTER> to commence reading the file.");
  EXPECT_EQ(Cells(8, 1, 45), std::string(45, ' '));
  EXPECT_EQ(Cells(9, 1, 37), "  Press <ESC> to cancel this command.");
  EXPECT_EQ(Cell(3, 9).Foreground, LightGreen);
  // Names right-aligned in 15 columns, sorted, in five columns.
  EXPECT_EQ(Cells(2, 2, 76), "        F000.HE        F001.HE        F002.HE        F003.HE        F004.HE");
  // Mixed.He follows the F names and lower.he comes last, because capitals sort before small
  // letters.
  EXPECT_EQ(Cells(3, 2, 76),
            "        F005.HE        F006.HE       Mixed.He       lower.he               ");
  int row = 0;
  EXPECT_EQ(Selected(row), "        F001.HE");
  EXPECT_EQ(row, 2);
  // Column 9 is the last padding blank before F000.HE, so this shows that the blanks lose the
  // highlight along with the name.
  EXPECT_EQ(Cell(9, 2).Foreground, LightCyan);  // the cell left behind
  EXPECT_EQ(Cell(9, 2).Background, Black);
}

TEST_F(FileChooserTest, LongNamesAreShortenedOnlyOnTheScreen) {
  const std::string name = "a model with a long name.he";
  std::ofstream(dir.File(name)) << "x";
  std::string chosen;
  con.Type("{Enter}");
  directory = dir.Path();
  EXPECT_THROW(ChooseFile(directory, "he", chosen), KeyScriptExhausted);
  // In the list a name gets 14 of the 15 cells: 6, the ellipsis and 7, after a leading blank.
  EXPECT_EQ(Cells(2, 2, 16), " a mode\u2026name.he");
  ASSERT_TRUE(Choose("{Enter}", chosen));
  EXPECT_EQ(chosen, name);

  // Two long names side by side keep a blank between them.
  std::ofstream(dir.File("b model with a long name.he")) << "x";
  con.Type("{Enter}");
  EXPECT_THROW(ChooseFile(directory, "he", chosen), KeyScriptExhausted);
  EXPECT_EQ(Cells(2, 2, 31), " a mode\u2026name.he b mode\u2026name.he");
}

TEST_F(FileChooserTest, NamesThatAreNotAsciiAreShownWhole) {
  std::ofstream(dir.File("\u5929\u7ebf.he")) << "x";
  std::ofstream(dir.File("Antenne-\u00e9t\u00e9.he")) << "x";
  std::string chosen;
  con.Type("{Enter}");
  directory = dir.Path();
  EXPECT_THROW(ChooseFile(directory, "he", chosen), KeyScriptExhausted);
  // Both names end at the right edge of their column. The second has 8 blanks, two wide characters
  // of two cells each and .he, which makes 15 cells though only 13 characters.
  EXPECT_EQ(Cells(2, 2, 31), " Antenne-\u00e9t\u00e9.he        \u5929\u7ebf.he");
  ASSERT_TRUE(Choose("{Right}{Enter}", chosen));
  EXPECT_EQ(chosen, "\u5929\u7ebf.he");
}

TEST_F(FileChooserTest, ALongPatternEndsInsideTheFrame) {
  const std::string deep = dir.File(std::string(90, 'd'));
  std::filesystem::create_directory(deep);
  std::ofstream(deep + "/ANT.he") << "x";
  directory = deep;
  std::string name;
  con.Type("{Enter}");
  EXPECT_THROW(ChooseFile(directory, "he", name), KeyScriptExhausted);
  const std::string pattern = deep + "/*.HE";
  // Columns 5 to 77 hold 73 cells: the ellipsis and the last 72 characters of the pattern. Column
  // 78 must stay a frame block.
  EXPECT_EQ(Cells(1, 5, 77), "\u2026" + pattern.substr(pattern.size() - 72));
  EXPECT_EQ(Cells(1, 78, 78) + Cells(2, 1, 1) + Cells(2, 78, 78), CP(219) + CP(219) + CP(219));
  EXPECT_EQ(Cells(2, 2, 16), "         ANT.he");
}

TEST_F(FileChooserTest, FreeSpaceIsInThousandsOfBytes) {
  struct statvfs vfs;
  ASSERT_EQ(statvfs(dir.Path().c_str(), &vfs), 0);
  long double thousands = static_cast<long double>(vfs.f_bavail) * vfs.f_frsize / 1000;
  // The tolerance is 1000 thousands, about a million bytes, because other programs can change the
  // free space between the two readings.
  EXPECT_NEAR(static_cast<double>(FreeDiskSpace(dir.Path())), static_cast<double>(thousands), 1000.0);
}

TEST_F(FileChooserTest, SeventyFiveFilesNeedNoScrolling) {
  MakeFiles(75);
  std::string name;
  std::string downs;
  // Fourteen Downs reach the last of the 15 rows; the fifteenth must change nothing, so F000.HE is
  // still at the top.
  for (int i = 0; i < 15; ++i) downs += "{Down}";
  con.Type("{Enter}" + downs + "{Right}");
  directory = dir.Path();
  EXPECT_THROW(ChooseFile(directory, "he", name), KeyScriptExhausted);
  EXPECT_EQ(Cells(2, 2, 16), "        F000.HE");
  EXPECT_EQ(Cells(16, 2, 16), "        F070.HE");
  EXPECT_EQ(Cells(17, 1, 1), CP(219));
  EXPECT_EQ(Cells(17, 2, 2), CP(219));
  int row = 0;
  EXPECT_EQ(Selected(row), "        F071.HE");
  EXPECT_EQ(row, 16);
}

TEST_F(FileChooserTest, SeventySixFilesScrollOneRowAtATime) {
  MakeFiles(76);
  directory = dir.Path();
  std::string name;
  std::string downs, ups;
  // The file in the 16th row needs the fifteenth Down to scroll the list by one row. On the way
  // back, fourteen Ups reach the top of the area and the fifteenth scrolls the first row in again.
  for (int i = 0; i < 15; ++i) downs += "{Down}", ups += "{Up}";
  con.Type("{Enter}" + downs + "{Right}");
  EXPECT_THROW(ChooseFile(directory, "he", name), KeyScriptExhausted);
  EXPECT_EQ(Cells(2, 2, 31), "        F005.HE        F006.HE");
  EXPECT_EQ(Cells(15, 2, 16), "        F070.HE");
  EXPECT_EQ(Cells(16, 2, 76), "        F075.HE" + std::string(60, ' '));
  EXPECT_EQ(Cells(16, 78, 78), CP(219));  // the frame stays
  EXPECT_EQ(Cells(17, 3, 3), CP(219));
  int row = 0;
  EXPECT_EQ(Selected(row), "        F075.HE");  // the last row has one name
  EXPECT_EQ(row, 16);
  // Column 16 is the last cell of F070.HE, which was selected before the scroll and has moved up
  // to row 15; its highlight must not move with it.
  EXPECT_EQ(Cell(2 + 14, 15).Background, Black);
  EXPECT_EQ(Highlighted(16, 17, 77), "") << "the rest of the row that scrolled in";

  // Back up to the top: Up on the area's top row brings row 1 back.
  ASSERT_TRUE(Choose(downs + ups + "{Enter}", name));
  EXPECT_EQ(name, "F000.HE");
  ASSERT_TRUE(Choose(downs + ups + "{Down}{Enter}", name));
  EXPECT_EQ(name, "F005.HE");
  con.Type("{Enter}" + downs + ups + "{Right}");
  EXPECT_THROW(ChooseFile(directory, "he", name), KeyScriptExhausted);
  EXPECT_EQ(Cells(2, 2, 16), "        F000.HE");
  EXPECT_EQ(Cells(16, 2, 16), "        F070.HE");
  EXPECT_EQ(Highlighted(2, 32, 77), "") << "only the highlighted cell (F001) of the row that scrolled in";
}

// Every file is listed and counted, beyond the 255 a DOS listing held.
TEST_F(FileChooserTest, ThreeHundredFilesAreAllListedAndReachable) {
  MakeFiles(300);
  std::string downs;
  // 300 files make 60 rows, so 59 Downs reach F295.HE and Left wraps to the end of that row,
  // F299.HE.
  for (int i = 0; i < 59; ++i) downs += "{Down}";
  con.Type("{Enter}" + downs + "{Left}");
  directory = dir.Path();
  std::string name;
  EXPECT_THROW(ChooseFile(directory, "he", name), KeyScriptExhausted);
  EXPECT_EQ(Cells(17, 4, 24), "Number of files : 300");
  int row = 0;
  EXPECT_EQ(Selected(row), "        F299.HE");
  ASSERT_TRUE(Choose(downs + "{Left}{Enter}", name));
  EXPECT_EQ(name, "F299.HE");
}

// Scrolling moves the rows that stay and draws only the new one: one more
// Down that scrolls costs about one row of screen work, not a list.
TEST_F(FileChooserTest, ScrollingDrawsOnlyTheNewRow) {
  MakeFiles(100);
  directory = dir.Path();
  std::string name;
  // Returns how far the screen's generation counter moves during one run. Runs that differ by a
  // single Down are subtracted, which cancels the cost of opening the list and leaves that of the
  // one key.
  auto work = [&](int downs) {
    std::string keys = "{Enter}";
    for (int i = 0; i < downs; ++i) keys += "{Down}";
    con.Type(keys);
    uint64_t start = ConScreen().Generation();
    EXPECT_THROW(ChooseFile(directory, "he", name), KeyScriptExhausted);
    return ConScreen().Generation() - start;
  };
  // The fourteenth Down lands on the bottom visible row and the fifteenth is the first to scroll,
  // so the two differences compare a plain move with a scroll.
  const uint64_t down13 = work(13);
  const uint64_t down14 = work(14);
  const uint64_t down15 = work(15);
  const uint64_t moveInArea = down14 - down13;
  const uint64_t scroll = down15 - down14;
  const uint64_t oneRow = ListColumns * (ListColumnWidth + 1);
  EXPECT_LT(scroll, moveInArea + 2 * oneRow) << moveInArea << " " << scroll;  // a redraw: 15 rows
  EXPECT_GT(scroll, moveInArea);
  EXPECT_EQ(Cells(16, 2, 16), "        F075.HE");
}

TEST_F(FileChooserTest, EscAndEmptyDirectories) {
  std::string name = "untouched";
  MakeFiles(3, ".txt");
  directory = dir.Path();
  con.Type("{Enter}n");
  EXPECT_FALSE(ChooseFile(directory, "he", name));
  EXPECT_EQ(con.KeysLeft(), 0u);
  EXPECT_EQ(name, "untouched");

  con.Type("{Enter}");
  EXPECT_THROW(ChooseFile(directory, "he", name), KeyScriptExhausted);
  EXPECT_EQ(Row(2).substr(0, 24 + dir.Path().size() + 6), "# There are no files in " + dir.Path() + "/*.HE.");
  EXPECT_EQ(Cell(1, 2).Foreground, LightMagenta);
  EXPECT_EQ(Row(3).substr(0, 48), "Do you want to specify another directory - (Y/N)");

  // Y asks for the directory again; Esc there gives up.
  con.ResetBeeps();
  con.Type("{Enter}y{Esc}");
  EXPECT_FALSE(ChooseFile(directory, "he", name));
  EXPECT_EQ(con.Beeps(), 1);

  // These .HE files join the .txt ones, so now the list opens and Esc is pressed there. Cancelling
  // must leave name alone, although the highlight had moved, and blank the whole screen.
  MakeFiles(2);
  con.Type("{Enter}{Right}{Esc}");
  EXPECT_FALSE(ChooseFile(directory, "he", name));
  EXPECT_EQ(name, "untouched");
  for (int y = 1; y <= 25; ++y) EXPECT_EQ(Row(y), std::string(80, ' ')) << y;
}

}  // namespace
