/*
 * Shows the title on a test graphics screen and checks what was drawn, how long it stayed and what
 * it left behind. ShowTitle opens graphics, draws, waits for a key or about two and a half
 * seconds, and closes again, so the picture is examined afterwards through the last frame kept by
 * the fixture. Sizes are compared with the same text drawn at a whole-number scale, and time is
 * read from the console's virtual clock.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "graphics/graphics.h"
#include "shell/title.h"
#include "tests/support/console_fixture.h"
#include "tests/support/framebuffer_probe.h"
#include "viewer/graphics_start.h"

namespace {

class TitleTest : public ConsoleTest {
 protected:
  // `text` in the stroked font at `times` its size, centred at the top of a
  // fresh screen: the yardstick for the title's scale factors.
  static PixelBox Yardstick(const std::string& text, int times) {
    // Opens and closes graphics by itself, so it must run while no other graphics screen is open.
    // The box is measured before closing, while the framebuffer still belongs to this text.
    EXPECT_TRUE(GraphOpen(""));
    GraphTextFont(TextFont::StrokedGothic);
    GraphJustify(HorizontalJustify::Centre);
    GraphCharSize(times, 1, times, 1);
    GraphColour(15);
    GraphText(319, 0, text);
    PixelBox box = FindColour(GraphFramebuffer(), 15);
    GraphClose();
    return box;
  }
};

TEST_F(TitleTest, NameVersionAndCreditsArePlacedAndScaledForTheScreen) {
  con.PushKey('q');
  ShowTitle();
  ASSERT_EQ(graphics.FrameCount(), 1u);
  const Framebuffer& title = graphics.LastFrame();

  // Scales are in quarters: 15 and 18 mean 3.75 times the width and 4.5 times the height. Against
  // a yardstick of 4, which is 16 quarters, the name should be 15/16 as wide and 18/16 as high.
  struct Line {
    std::string Text;
    int Colour, Top, RowsFrom, RowsTo;
    int Horizontal, Vertical;  // quarters
    int YardstickTimes;          // as large as fits the screen
  };
  // maxX 639, maxY 479: 1.6 x 15 x 479 / 639 = 17.99 and 1.6 x 5 x 479 / 639 = 5.996.
  const Line lines[] = {
      {"KORVANEX", 14, 0, 0, 238, 15, 18, 4},
      {"Version 4.00A", 11, 239, 239, 297, 5, 6, 2},
      {"by the KORVANEX developers", 11, 298, 298, 470, 5, 6, 1},
  };
  for (const Line& line : lines) {
    SCOPED_TRACE(line.Text);
    // The rows are limited because the version and the credits share colour 11.
    PixelBox box = FindColour(title, line.Colour, 0, line.RowsFrom, 639, line.RowsTo);
    PixelBox yardstick = Yardstick(line.Text, line.YardstickTimes);
    ASSERT_FALSE(box.Empty());
    // A yardstick that touched the edge could be cut off and measure too small.
    ASSERT_GT(yardstick.Left, 0);
    ASSERT_LT(yardstick.Right, 639);
    double quarters = 4.0 * line.YardstickTimes;
    // The gap above the letters grows with the vertical scale too, so it is added to the line's
    // own top.
    EXPECT_NEAR(box.Top, line.Top + yardstick.Top * line.Vertical / quarters, 1.5);
    EXPECT_NEAR(box.Width(), yardstick.Width() * line.Horizontal / quarters, 2.5);
    EXPECT_NEAR(box.Height(), yardstick.Height() * line.Vertical / quarters, 2.5);
    EXPECT_NEAR((box.Left + box.Right) / 2.0, 319, 2);
  }
  PixelBox name = FindColour(title, 14);
  EXPECT_GT(name.Width(), 350) << "the name spans most of the screen";

  PixelBox project = FindColour(title, 15);
  ASSERT_FALSE(project.Empty());
  EXPECT_GE(project.Top, 471);
  EXPECT_LE(project.Bottom, 478);
  EXPECT_NEAR((project.Left + project.Right) / 2.0, 319, 4);
}

TEST_F(TitleTest, AKeyEndsTheTitleAtOnceAndIsNotPassedOn) {
  struct Case {
    const char* Keys;
    size_t KeysLeft;
  };
  // The title takes one key and leaves the rest. The case "ab" must stay last, as its b is read
  // after the loop.
  const Case cases[] = {{"q", 0}, {"{Enter}", 0}, {"{Up}", 0}, {"ab", 1}};
  for (const Case& c : cases) {
    con.ClearKeys();
    con.Type(c.Keys);
    int64_t before = con.VirtualMilliseconds();
    ShowTitle();
    EXPECT_EQ(con.KeysLeft(), c.KeysLeft) << c.Keys;
    EXPECT_LT(con.VirtualMilliseconds() - before, 100) << c.Keys;
    EXPECT_FALSE(GraphIsOpen());
  }
  EXPECT_EQ(con.ReadKey(ConScreen()), 'b');
}

TEST_F(TitleTest, WithoutAKeyItStaysTwoAndAHalfSecondsAndLeavesTheTextScreenAsItWas) {
  ConGotoXY(3, 4);
  ConTextColour(14);
  ConTextBackground(2);
  ConWrite("before");
  std::string screen = Screen();
  ShowTitle();
  EXPECT_GT(con.VirtualMilliseconds(), 2500);
  EXPECT_LE(con.VirtualMilliseconds(), 2600);
  EXPECT_EQ(Screen(), screen);
  EXPECT_EQ(ConColours().Foreground, 14);
  EXPECT_EQ(ConColours().Background, 2);
  // Six letters written from column 3 leave the cursor in column 9.
  EXPECT_EQ(ConWhereX(), 9);
  EXPECT_EQ(ConWhereY(), 4);
  EXPECT_EQ(graphics.Closes(), 1);
}

// The title's text is drawn with the system's font in place of a damaged
// one of the driver directory, and the damage is told once the title ends.
TEST_F(TitleTest, ADamagedFontIsToldAfterTheTitle) {
  GraphTakeDamagedFonts();  // what earlier tests left
  TempDir dir;
  // Creates an empty file, which serves as the damaged font.
  std::ofstream(dir.File("gothiceng.jhf"));
  Shell.GraphicsDriverDirectory = dir.Path();
  // The q ends the title; the notice then wants a key of its own and finds none.
  con.Type("q");
  EXPECT_THROW(ShowTitle(), KeyScriptExhausted) << "the news waits for a key";
  EXPECT_GT(FindColour(graphics.LastFrame(), Yellow).Count, 500) << "the name in the system's font";
  const std::string news = "# The font file " + dir.File("gothiceng.jhf") +
                           " is damaged; the system's copy is used.  Press a key.";
  // The notice may wrap, depending on the length of the directory's path. The loop climbs from row
  // 24 until the rows hold the whole text, so top ends on its first row; if the text is missing,
  // it stops at row 1 and the comparison fails.
  int top = 24;
  while (top > 1 && Rows(top, 24).find(news) == std::string::npos) --top;
  EXPECT_EQ(Rows(top, 24), news) << Screen();
  EXPECT_EQ(Cell(1, top).Foreground, LightMagenta);

  ConInstall(&con);
  con.ClearKeys();
  // The damaged file is still there, but one key must now be enough.
  Drive("q", [] { ShowTitle(); });
  EXPECT_EQ(Row(24), std::string(80, ' ')) << "told once only";
}

TEST_F(TitleTest, NoGraphicsAtStartUpShowsTheMessageOnTheTextScreen) {
  graphics.SetUnavailable(true);
  EXPECT_FALSE(ShowTitle());
  EXPECT_EQ(Row(1).substr(0, GraphicsFailureMessage.size()), "# Graphics initialization failure!");
  EXPECT_FALSE(GraphIsOpen());
}

}  // namespace
