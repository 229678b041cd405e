// The picture in the terminal: braille line art that keeps every line, the
// proportions of the picture on terminals of any size, the texts written as
// terminal text, only changed cells sent, colours the terminal has.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "graphics/graphics.h"
#include "graphics/presenters/terminal_picture.h"
#include "graphics/presenters/terminal_presenter.h"
#include "tests/support/plate_fixtures.h"
#include "tests/support/console_fixture.h"
#include "tests/support/wire_model.h"
#include "viewer/view_state.h"
#include "viewer/views.h"

namespace {

// Columns and rows. The first is the smallest size drawn at; below it the presenter asks for a
// larger terminal.
constexpr std::pair<int, int> TerminalSizes[] = {{80, 25}, {120, 40}, {200, 60}};

using Dot = std::pair<int, int>;  // dot column, dot row over the whole grid

// The lit braille dots of a grid.
std::set<Dot> LitDots(const CellGrid& grid) {
  // Indexed by dot column, then dot row. A braille character is U+2800 plus the bits of its lit
  // dots: top left and bottom right give 0x2800 + 0x01 + 0x80 = 0x2881.
  static constexpr int bit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
  std::set<Dot> dots;
  for (int row = 0; row < grid.Rows; ++row)
    for (int column = 0; column < grid.Columns; ++column) {
      char32_t ch = grid.At(column, row).Char;
      // Blanks and the characters of texts lie outside the braille block and light no dots.
      if (ch < 0x2800 || ch > 0x28FF) continue;
      // A cell is two dots wide and four high, so dot (1, 3) of the cell at column 5, row 2 is dot
      // (11, 11) of the grid.
      for (int dx = 0; dx < 2; ++dx)
        for (int dy = 0; dy < 4; ++dy)
          if ((ch - 0x2800) & bit[dx][dy]) dots.insert({2 * column + dx, 4 * row + dy});
    }
  return dots;
}

// The dots the lit pixels of `frame` fall on.
std::set<Dot> DotsOfPixels(const Framebuffer& frame, const PictureGeometry& g) {
  // Works out the expected dots from the geometry alone, without DrawLineArt. The divisions round
  // down, so neighbouring pixels can share a dot, and the set keeps it once. Column and Row move
  // the picture to its place in the grid, in cells.
  std::set<Dot> dots;
  for (int y = 0; y < g.Source.Height; ++y)
    for (int x = 0; x < g.Source.Width; ++x)
      if (frame.Pixels[g.Source.Top + y][g.Source.Left + x] != 0)
        dots.insert({2 * g.Column + x * g.DotsWide / g.Source.Width, 4 * g.Row + y * g.DotsHigh / g.Source.Height});
  return dots;
}

// Flood fill from the first dot through its eight neighbours; the dots hang together if the fill
// reaches as many as there are. No dots count as not connected, so a blank picture cannot pass.
bool EightConnected(const std::set<Dot>& dots) {
  if (dots.empty()) return false;
  std::set<Dot> reached{*dots.begin()};
  std::vector<Dot> open{*dots.begin()};
  while (!open.empty()) {
    Dot d = open.back();
    open.pop_back();
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        Dot n{d.first + dx, d.second + dy};
        // The insertion succeeds the first time a dot is met and not again, so no dot is queued
        // twice and the loop ends. The dot itself, at dx = dy = 0, is dropped the same way.
        if (dots.count(n) && reached.insert(n).second) open.push_back(n);
      }
  }
  return reached.size() == dots.size();
}

// The parameters of every attribute code (ESC [ ... m) in `bytes`.
std::set<std::string> Attributes(const std::string& bytes) {
  std::set<std::string> codes;
  // The whole parameter text is captured, so bold with a colour stays one entry such as "1;33".
  // Sequences with another final letter, such as the clearing ESC [2J, do not match.
  std::regex code("\x1b\\[([0-9;]*)m");
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), code); it != std::sregex_iterator(); ++it)
    codes.insert((*it)[1]);
  return codes;
}

// A cell outside ASCII adds several bytes, so an offset into the result equals a column number
// only while the cells before it are ASCII. The substr checks on the help rows rely on this.
std::string RowText(const CellGrid& grid, int row) {
  std::string text;
  for (int column = 0; column < grid.Columns; ++column) AppendUtf8(text, grid.At(column, row).Char);
  return text;
}

class TerminalPictureTest : public ConsoleTest {
 protected:
  // The two variables would otherwise come from the terminal the tests are started in, and the
  // results could differ from one shell to another.
  void SetUp() override {
    ConsoleTest::SetUp();
    unsetenv("TMUX");
    unsetenv("COLORTERM");
  }
  // The last frame of a view of the model, after `keys`.
  const Framebuffer& ViewedModel(const std::string& keys) {
    // The added Esc leaves the view before the scripted keys run out.
    Drive(keys + "{Esc}", [this] { ViewModel(viewer); });
    return graphics.LastFrame();
  }
  ViewerState viewer;
};

TEST_F(TerminalPictureTest, EveryLitPixelOfAViewKeepsItsDotAndNoOtherDotIsLit) {
  struct Case {
    const char* Name;
    void (*Build)();
    const char* Keys;
  };
  const Case cases[] = {
      {"crossed wires", [] { AddWire({-1, 0, 0}, {1, 0.3f, 0.2f}); AddWire({0, -1, -0.5f}, {0.1f, 1, 0.5f}); }, "{Left}{Up}"},
      {"plate mesh", [] { ASSERT_TRUE(PrepareModel({Rectangle(1.5f, 1.2f)})); }, "{Right}{Right}"},
  };
  for (const Case& c : cases) {
    // The cases build into the same model store, so without this the plate would be added to the
    // wires.
    ResetModelStore();
    c.Build();
    auto frame = std::make_unique<Framebuffer>(ViewedModel(c.Keys));
    for (auto [columns, rows] : TerminalSizes) {
      SCOPED_TRACE(std::string(c.Name) + " at " + std::to_string(columns) + " x " + std::to_string(rows));
      // The same geometry goes to the drawing and to the expected dots, so both round alike.
      // Comparing the sets for equality then catches a lost dot as well as a stray one.
      PictureGeometry g = FitPicture(FrameRegion(), columns, rows, 1.1L, 2.0L, true);
      CellGrid grid;
      grid.Reset(columns, rows);
      DrawLineArt(*frame, g, grid);
      EXPECT_EQ(LitDots(grid), DotsOfPixels(*frame, g));
    }
  }
}

TEST_F(TerminalPictureTest, AOnePixelLineNeverBreaksIntoFragments) {
  const std::pair<int, int> ends[] = {{639, 0}, {639, 479}, {0, 479}, {320, 479}, {639, 240}, {400, 0}};
  // Each line runs from its listed end to the point opposite through the middle of the frame:
  // (400, 0) goes with (239, 479), and (639, 240) with (0, 239), a nearly flat line with a single
  // step.
  for (auto [x, y] : ends) {
    auto frame = std::make_unique<Framebuffer>();
    int x0 = 639 - x, y0 = 479 - y;
    // The longest way is 639 pixels, fewer than the 1000 steps, so successive points are at most
    // one pixel apart in each direction.
    for (int i = 0; i <= 1000; ++i)  // a thin line by points close enough to touch
      frame->Pixels[y0 + (y - y0) * i / 1000][x0 + (x - x0) * i / 1000] = 14;
    for (auto [columns, rows] : TerminalSizes) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y) + " at " + std::to_string(columns));
      PictureGeometry g = FitPicture(FrameRegion(), columns, rows, 1.1L, 2.0L, true);
      CellGrid grid;
      grid.Reset(columns, rows);
      DrawLineArt(*frame, g, grid);
      // Touching pixels fall on the same dot or on touching dots while the grid is coarser than
      // the frame; even 200 columns have only 400 dots for 640 pixels.
      EXPECT_TRUE(EightConnected(LitDots(grid)));
    }
  }
}

TEST_F(TerminalPictureTest, ACellTakesTheColourOfMostOfItsLitPixels) {
  struct Case {
    int Yellow, Red;
    uint8_t Expected;
  };
  // The few pixels start at the top left corner, yellow on the first pixel row and red on the
  // second, and share the picture's first cell. Two against two must give yellow.
  for (Case c : {Case{3, 1, 14}, Case{1, 3, 12}, Case{2, 2, 14}}) {
    auto frame = std::make_unique<Framebuffer>();
    for (int i = 0; i < c.Yellow; ++i) frame->Pixels[0][i] = 14;
    for (int i = 0; i < c.Red; ++i) frame->Pixels[1][i] = 12;
    PictureGeometry g = FitPicture(FrameRegion(), 80, 25, 1, 2, true);
    CellGrid grid;
    grid.Reset(80, 25);
    DrawLineArt(*frame, g, grid);
    EXPECT_EQ(grid.At(g.Column, g.Row).Colour, c.Expected) << c.Yellow << " yellow, " << c.Red << " red";
  }
}

TEST_F(TerminalPictureTest, ASquarePlateStaysSquareOnEveryTerminalSize) {
  ASSERT_TRUE(PrepareModel({Rectangle(1, 1)}));
  Drive("{Enter}{Esc}", [this] { ViewElement(viewer); });
  auto frame = std::make_unique<Framebuffer>(graphics.LastFrame());
  TerminalPresenter presenter(TerminalGraphics::LineArt);
  ASSERT_TRUE(presenter.Open());
  for (auto [columns, rows] : TerminalSizes) {
    SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
    presenter.Render(*frame, GraphShownTexts(), columns, rows);
    const CellGrid& grid = presenter.Cells();
    // The box starts inside out, so the first matching cell sets all four sides. If none matches,
    // right stays below left and the assertion after the loops stops the test.
    int left = columns, right = -1, top = rows, bottom = -1;
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < columns; ++column) {
        const TerminalCell& cell = grid.At(column, row);
        // The plate is drawn in yellow, 14; the colour test keeps the white frame of the view out
        // of the box.
        if (cell.Char < 0x2800 || cell.Char > 0x28FF || cell.Colour != 14) continue;
        left = std::min(left, column), right = std::max(right, column);
        top = std::min(top, row), bottom = std::max(bottom, row);
      }
    ASSERT_GE(right, left);
    int width = right - left + 1, height = bottom - top + 1;  // cells twice as high as wide
    // A square covers twice as many columns as rows, say 40 x 20 cells. Rounding to whole cells
    // can add a row, worth two columns, hence the tolerance.
    EXPECT_LE(std::abs(width - 2 * height), 2) << width << " x " << height << " cells";
    const PictureGeometry& g = presenter.Geometry();
    // With its proportions kept, the picture can fill only one direction. At 80 x 25 it must take
    // at least 21 rows, leaving room for the texts, or at least 79 columns.
    EXPECT_TRUE(g.Rows >= rows - 4 || g.Columns >= columns - 1) << "the picture fills the terminal";
  }
  presenter.Close();
}

// Shows every frame through the terminal presenter at 80 x 25 and keeps the
// rows below the picture as text.
class TextRowsPresenter : public GraphicsPresenter {
 public:
  bool Open() override { return inner.Open(); }
  void Close() override { inner.Close(); }
  // The bytes Render returns are dropped; the cells it leaves in the inner presenter are read
  // instead. Frames and Colours grow together, one entry per frame shown.
  void Show(const Framebuffer& frame) override {
    inner.Render(frame, GraphShownTexts(), 80, 25);
    const PictureGeometry& g = inner.Geometry();
    std::vector<std::string> rows;
    for (int row = g.Row + g.Rows; row < 25; ++row) rows.push_back(RowText(inner.Cells(), row));
    Frames.push_back(rows);
    // Column 7 of the second help row is where its key text starts, after the indent under
    // "MENU:".
    Colours.push_back(inner.Cells().At(7, g.Row + g.Rows + 1).Colour);
  }
  TerminalPresenter inner{TerminalGraphics::LineArt};
  std::vector<std::vector<std::string>> Frames;
  std::vector<int> Colours;
};

TEST_F(TerminalPictureTest, TheKeyHelpAndTheTypedNumberAreTextRowsBelowThePicture) {
  AddWire({0, 0, -1}, {0, 0, 1});
  TextRowsPresenter presenter;
  // The opener lends out a pointer to the local presenter, which the test goes on owning.
  SetPresenterOpener([&]() -> GraphicsPresenter* { return presenter.Open() ? &presenter : nullptr; });
  // S opens the number field, the first Esc leaves it and the second leaves the view. That makes
  // five frames: the opening one, the empty field, 1, 12, and the key line again.
  Drive("S12{Esc}{Esc}", [this] { ViewModel(viewer); });
  ASSERT_GE(presenter.Frames.size(), 3u);
  const std::vector<std::string>& first = presenter.Frames.front();
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].substr(0, 5), "MENU:");
  EXPECT_NE(first[0].find("rotates/shifts object left/right/up/down"), std::string::npos) << first[0];
  EXPECT_EQ(first[1].substr(7, 32), "<+/-> zoom in/out; <Esc> Finish;");
  EXPECT_EQ(first[2].substr(7, 24), "<S>how Major Element no.");
  EXPECT_EQ(presenter.Colours.front(), 11) << "light cyan, as drawn";
  // S asks for the number on the third row, with its range; the field shows
  // 1, then 12, and after Esc the key line is back. The picture keeps its
  // size throughout.
  std::vector<std::string> third;
  // A frame with another number of rows becomes "?", since rows[2] might not exist there.
  for (const auto& rows : presenter.Frames) third.push_back(rows.size() == 3 ? rows[2] : "?");
  ASSERT_EQ(third.size(), 5u);
  const std::string prompt = "Show Major Element no. (0 to 0):";
  // The five columns after the prompt are a blank and the field with its trailing blanks, so a
  // leftover character would show. The one wire is element 0, hence the range; 12 lies outside it
  // but is still shown while typed.
  EXPECT_EQ(third[1].substr(7, prompt.size() + 5), prompt + "     ") << third[1];
  EXPECT_NE(third[1].find("<Enter> shows; <Esc> keeps"), std::string::npos) << third[1];
  EXPECT_EQ(third[2].substr(7, prompt.size() + 5), prompt + " 1   ") << third[2];
  EXPECT_EQ(third[3].substr(7, prompt.size() + 5), prompt + " 12  ") << third[3];
  EXPECT_EQ(third[4], third[0]);
  EXPECT_EQ(third[0].substr(7, 24), "<S>how Major Element no.");
}

TEST_F(TerminalPictureTest, TextsErasedOrDrawnOverAreNoLongerShown) {
  graphics.Install();
  ASSERT_TRUE(GraphOpen(""));
  GraphColour(15);
  GraphText(8, 8, "kept");
  GraphText(100, 8, "erased");
  GraphText(200, 8, "again");
  // Drawing the same text again at the same place must leave one entry, not two.
  GraphText(200, 8, "again");
  GraphText(300, 8, "white");
  GraphColour(11);
  GraphText(300, 8, "white");  // the same text in another colour
  GraphText(400, 8, "12");
  GraphMoveTo(0, 11);
  GraphLineTo(639, 11);  // a line through the texts leaves them readable
  GraphEmptyFill();
  // The bar starts at the corner of "erased" and ends at x = 160, short of "again" at 200, so one
  // text goes and its neighbours stay.
  GraphBar(100, 8, 160, 16);
  std::vector<std::string> shown;
  for (const DrawnText& text : GraphShownTexts())
    shown.push_back(text.Utf8 + "/" + std::to_string(text.Colour));
  // Comparing the whole vector also fixes the order, which is that of drawing.
  EXPECT_EQ(shown, (std::vector<std::string>{"kept/15", "again/15", "white/11", "12/11"}));
  GraphClose();
}

TEST_F(TerminalPictureTest, AnUnchangedFrameSendsNothingAndAChangeOnlyItsCells) {
  AddWire({-1, 0, 0}, {1, 0, 0});
  auto frame = std::make_unique<Framebuffer>(ViewedModel(""));
  std::vector<DrawnText> texts = GraphShownTexts();
  for (TerminalGraphics kind : {TerminalGraphics::LineArt, TerminalGraphics::Symbols, TerminalGraphics::Sixel}) {
    TerminalPresenter presenter(kind);
    ASSERT_TRUE(presenter.Open());
    std::string whole = presenter.Render(*frame, texts, 80, 25);
    EXPECT_NE(whole.find("\x1b[2J"), std::string::npos);
    EXPECT_EQ(presenter.Render(*frame, texts, 80, 25), "") << static_cast<int>(kind);
    SCOPED_TRACE(static_cast<int>(kind));
    // Exclusive-or with 9 changes 30 pixels, and a second call changes them back, so the next kind
    // of graphics starts from the same frame.
    auto line = [&] {
      for (int x = 300; x < 330; ++x) frame->Pixels[100][x] ^= 9;
    };
    line();
    std::string change = presenter.Render(*frame, texts, 80, 25);
    EXPECT_FALSE(change.empty());
    EXPECT_EQ(change.find("\x1b[2J"), std::string::npos);
    // Sixel sends picture data rather than characters, so the limit is not put on it. For the
    // others, 200 bytes are far too few for the 2000 cells of the screen.
    if (kind != TerminalGraphics::Sixel) {
      EXPECT_LT(change.size(), 200u);
    }
    line();
    // The result is not needed; this brings what the presenter remembers back in line with the
    // restored frame.
    presenter.Render(*frame, texts, 80, 25);
    // Another size is drawn afresh; too small a terminal gets the request.
    EXPECT_NE(presenter.Render(*frame, texts, 120, 40).find("\x1b[2J"), std::string::npos);
    std::string request = presenter.Render(*frame, texts, 40, 10);
    EXPECT_NE(request.find("Please enlarge the terminal to 80 x 25"), std::string::npos);
    EXPECT_NE(request.find("(it is 40 x 10 now)."), std::string::npos);
    // The request is also sent once and not repeated. It has replaced the picture, so the return
    // to 80 x 25 must clear and draw everything.
    EXPECT_EQ(presenter.Render(*frame, texts, 40, 10), "");
    EXPECT_NE(presenter.Render(*frame, texts, 80, 25).find("\x1b[2J"), std::string::npos);
    presenter.Close();
  }
}

TEST_F(TerminalPictureTest, ColoursFollowTheTerminalsColourCount) {
  struct Case {
    int Described;
    const char* ColourTerm;
    ColourDepth Expected;
  };
  // A count between two levels takes the lower one, as 88 gives Sixteen. "truecolor" and "24bit"
  // win over the count, even over 8, while an unknown word such as "yes" leaves the count to
  // decide.
  const Case cases[] = {
      {0, nullptr, ColourDepth::None},          {8, nullptr, ColourDepth::Eight},
      {16, nullptr, ColourDepth::Sixteen},      {256, nullptr, ColourDepth::Indexed256},
      {88, nullptr, ColourDepth::Sixteen},      {8, "truecolor", ColourDepth::Direct},
      {256, "24bit", ColourDepth::Direct},      {16777216, nullptr, ColourDepth::Direct},
      {256, "yes", ColourDepth::Indexed256},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DepthForTerminal(c.Described, c.ColourTerm), c.Expected) << c.Described << " " << (c.ColourTerm ? c.ColourTerm : "");

  // An 8-colour terminal (TERM=xterm, TERM=vt100 has none) never gets
  // 256-colour or 24-bit codes, in any mode.
  auto frame = std::make_unique<Framebuffer>();
  // The lines lie 100 pixels apart, so no cell holds two of the colours and each must appear in a
  // code of its own.
  for (int x = 0; x < 600; ++x) {
    frame->Pixels[50][x] = 14;
    frame->Pixels[150][x] = 9;
    frame->Pixels[250][x] = 2;
    frame->Pixels[350][x] = 8;  // the dotted grid of the plots
  }
  for (int colours : {0, 8}) {
    con.SetTerminalColours(colours);
    for (TerminalGraphics kind : {TerminalGraphics::LineArt, TerminalGraphics::Symbols}) {
      TerminalPresenter presenter(kind);
      ASSERT_TRUE(presenter.Open());
      std::string bytes = presenter.Render(*frame, {}, 80, 25);
      SCOPED_TRACE(std::to_string(colours) + " colours, kind " + std::to_string(static_cast<int>(kind)));
      std::set<std::string> codes = Attributes(bytes);
      for (const std::string& code : codes) {
        // 38 introduces both the 256-colour form (38;5;n) and the 24-bit form (38;2;r;g;b) of a
        // foreground colour.
        EXPECT_EQ(code.find("38;"), std::string::npos) << code;
        // Codes 90 to 97 are the bright foregrounds. The start or semicolon in front keeps the
        // pattern from matching inside a longer number.
        EXPECT_FALSE(std::regex_search(code, std::regex("(^|;)9[0-7]"))) << code << ": a 16-colour code";
        if (colours == 0) {
          // Without colours, the plain foregrounds 30 to 37 and backgrounds 40 to 47 are ruled out
          // too; bold alone would still pass.
          EXPECT_FALSE(std::regex_search(code, std::regex("(^|;)[34][0-7]"))) << code;
        }
      }
      if (colours == 8 && kind == TerminalGraphics::LineArt) {
        // Bright colours are the dark ones made bold, and the two numberings differ: 14 is 8 + 6,
        // brown, which is 33 in the terminal. The 22 switches bold off, so that green after yellow
        // does not stay bright.
        EXPECT_TRUE(codes.count("1;33")) << "yellow as bold brown";
        EXPECT_TRUE(codes.count("1;34")) << "light blue as bold blue";
        EXPECT_TRUE(codes.count("22;32")) << "green";
        EXPECT_TRUE(codes.count("22;37")) << "dark grey as light grey";
        EXPECT_FALSE(codes.count("1;30")) << "bold black: unseen where bold is not bright";
      }
      presenter.Close();
    }
  }
}

}  // namespace
