#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "graphics/framebuffer_png.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "tests/support/console_fixture.h"
#include "tests/support/framebuffer_probe.h"
#include "tests/support/png_probe.h"

namespace {

class FramebufferTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    ASSERT_TRUE(GraphOpen(""));
  }
  void TearDown() override {
    GraphicsConfig().SnapshotDirectory.clear();
    ConsoleTest::TearDown();
  }
  const Framebuffer& Frame() const { return GraphFramebuffer(); }
  // The pixels of "A?" in `font` as the system's font files draw them.
  static int SystemTextPixels(TextFont font) {
    GraphClose();
    EXPECT_TRUE(GraphOpen("/nowhere"));
    GraphTextFont(font);
    GraphColour(14);
    GraphText(100, 100, "A?");
    int pixels = FindColour(GraphFramebuffer(), 14).Count;
    GraphClose();
    EXPECT_TRUE(GraphOpen(""));
    return pixels;
  }
};

TEST_F(FramebufferTest, OpensBlackWithTheWholeScreenToDrawOn) {
  EXPECT_EQ(GraphMaxX(), 639);
  EXPECT_EQ(GraphMaxY(), 479);
  EXPECT_TRUE(FindColour(Frame(), -1).Empty());
  GraphColour(14);
  GraphMoveTo(0, 0);
  GraphLineTo(639, 479);
  EXPECT_EQ(Frame().Pixels[0][0], 14);
  EXPECT_EQ(Frame().Pixels[479][639], 14);
}

TEST_F(FramebufferTest, LinesAreCutAtTheViewportAndFarPointsNeverWrap) {
  struct Case {
    int64_t X0, Y0, X1, Y1;
    int Left, Top, Right, Bottom, Count;  // expected box in screen pixels
  };
  // Viewport (100, 100)-(199, 199); coordinates relative to it.
  const Case cases[] = {
      {10, 10, 20, 10, 110, 110, 120, 110, 11},                      // inside
      {-50, 50, 500, 50, 100, 150, 199, 150, 100},                   // cut both ends
      {-(1LL << 50), 5, 1LL << 50, 5, 100, 105, 199, 105, 100},      // far beyond 16 bits
      {0, 0, 1LL << 40, 1LL << 40, 100, 100, 199, 199, 100},         // diagonal to far away
      {70000, 10, 70010, 20, GraphicsWidth, GraphicsHeight, -1, -1, 0},  // would wrap to 4464
      {-300, -300, -200, 50, GraphicsWidth, GraphicsHeight, -1, -1, 0},  // wholly outside
  };
  for (const Case& c : cases) {
    GraphViewport(0, 0, 639, 479);
    GraphEmptyFill();
    GraphBar(0, 0, 639, 479);
    GraphViewport(100, 100, 199, 199);
    GraphColour(12);
    GraphMoveTo(c.X0, c.Y0);
    GraphLineTo(c.X1, c.Y1);
    PixelBox box = FindColour(Frame(), 12);
    SCOPED_TRACE(std::to_string(c.X0) + "," + std::to_string(c.Y0) + " -> " + std::to_string(c.X1) +
                 "," + std::to_string(c.Y1));
    EXPECT_EQ(box.Count, c.Count);
    if (c.Count == 0) continue;
    EXPECT_EQ(box.Left, c.Left);
    EXPECT_EQ(box.Top, c.Top);
    EXPECT_EQ(box.Right, c.Right);
    EXPECT_EQ(box.Bottom, c.Bottom);
  }
}

TEST_F(FramebufferTest, BarsEraseAndOutlinedBarsFrameInTheDrawingColour) {
  GraphColour(15);
  GraphBar(0, 0, 639, 479);  // the start-up fill is solid white
  EXPECT_EQ(FindColour(Frame(), 15).Count, 640 * 480);
  GraphViewport(10, 20, 109, 69);
  GraphEmptyFill();
  GraphColour(9);
  GraphOutlinedBar(0, 0, 99, 49);
  PixelBox outline = FindColour(Frame(), 9);
  EXPECT_EQ(outline.Left, 10);
  EXPECT_EQ(outline.Top, 20);
  EXPECT_EQ(outline.Right, 109);
  EXPECT_EQ(outline.Bottom, 69);
  EXPECT_EQ(outline.Count, 2 * 100 + 2 * 48);
  EXPECT_EQ(FindColour(Frame(), 0).Count, 98 * 48);
  GraphColour(14);
  GraphRectangle(50, 10, 500, 20);  // cut at the viewport's right edge
  PixelBox cut = FindColour(Frame(), 14);
  EXPECT_EQ(cut.Right, 109);
  EXPECT_EQ(cut.Count, 2 * 50 + 9);
}

TEST_F(FramebufferTest, BitmapTextIsEightByEightCellsCentredOrLeft) {
  GraphTextFont(TextFont::Bitmap8x8);
  GraphColour(11);
  GraphText(100, 50, "MENU:");
  PixelBox left = FindColour(Frame(), 11);
  EXPECT_GE(left.Left, 100);
  EXPECT_LE(left.Right, 139);
  EXPECT_GE(left.Top, 50);
  EXPECT_LE(left.Bottom, 57);
  EXPECT_GT(left.Count, 40);

  GraphJustify(HorizontalJustify::Centre);
  GraphColour(13);
  GraphText(320, 200, "MENU:");
  PixelBox centred = FindColour(Frame(), 13);
  EXPECT_EQ(centred.Left - 300, left.Left - 100);  // 5 cells of 8 start 20 pixels left
  EXPECT_EQ(centred.Count, left.Count);

  GraphColour(10);
  GraphText(320, 300, "\u2190\u2192\u2191\u2193");  // the arrows of the key help
  EXPECT_GT(FindColour(Frame(), 10).Count, 4 * 4);
}

// A bitmap font file in the driver directory with fewer glyphs than the
// characters asked for: those characters show its first glyph, never
// whatever lies beyond the font's rows.
TEST_F(FramebufferTest, ABitmapFontWithFewGlyphsNeverReadsBeyondThem) {
  auto header = [](uint32_t glyphs) {
    std::string b;
    for (uint32_t v : {0x864AB572u, 0u, 32u, 0u, glyphs, 8u, 8u, 8u})
      for (int shift = 0; shift < 32; shift += 8) b += static_cast<char>((v >> shift) & 0xFF);
    return b;
  };
  struct Case {
    uint32_t Glyphs;
    int Pixels;  // of "A?" in colour 14; -1: as the system's font draws them
  };
  const int system = SystemTextPixels(TextFont::Bitmap8x8);
  for (Case c : {Case{1, 2 * 64}, Case{0, -1}}) {  // a font without glyphs is no font
    TempDir dir;
    std::ofstream font(dir.File("Uni2-VGA8.psf.gz"), std::ios::binary);
    font << header(c.Glyphs) << std::string(8 * c.Glyphs, '\xFF');  // solid 8 x 8 cells
    font.close();
    GraphClose();
    ASSERT_TRUE(GraphOpen(dir.Path()));
    GraphTextFont(TextFont::Bitmap8x8);
    GraphColour(14);
    GraphText(100, 100, "A?");
    EXPECT_EQ(FindColour(Frame(), 14).Count, c.Pixels < 0 ? system : c.Pixels) << c.Glyphs;
  }
}

// Damaged font files in the driver directory: the system's copies draw the
// text, and each file is reported once however often graphics opens.
TEST_F(FramebufferTest, DamagedFontsAreReportedOnceAndTheSystemsAreUsed) {
  GraphTakeDamagedFonts();  // what earlier tests left
  const int bitmap = SystemTextPixels(TextFont::Bitmap8x8), stroked = SystemTextPixels(TextFont::StrokedGothic);
  ASSERT_GT(bitmap, 0);
  ASSERT_GT(stroked, 0);
  TempDir dir;
  std::ofstream(dir.File("gothiceng.jhf"));                                     // empty
  std::ofstream(dir.File("Uni2-VGA8.psf.gz"), std::ios::binary) << "\x1f\x8b garbage";  // no gzip inside
  for (int open = 0; open < 2; ++open) {
    GraphClose();
    ASSERT_TRUE(GraphOpen(dir.Path()));
    for (TextFont font : {TextFont::Bitmap8x8, TextFont::StrokedGothic}) {
      GraphColour(0);
      GraphBar(0, 0, GraphMaxX(), GraphMaxY());
      GraphTextFont(font);
      GraphColour(14);
      GraphText(100, 100, "A?");
      EXPECT_EQ(FindColour(Frame(), 14).Count, font == TextFont::Bitmap8x8 ? bitmap : stroked) << open;
    }
    std::vector<DamagedFont> reported = GraphTakeDamagedFonts();
    if (open == 0) {
      ASSERT_EQ(reported.size(), 2u);
      EXPECT_EQ(reported[0].Path, dir.File("Uni2-VGA8.psf.gz"));
      EXPECT_EQ(reported[1].Path, dir.File("gothiceng.jhf"));
      EXPECT_TRUE(reported[0].SystemCopyUsed && reported[1].SystemCopyUsed);
    } else {
      EXPECT_TRUE(reported.empty()) << "reported again";
    }
  }
}

// A stroked font of our own in the driver directory is taken before the
// system's: every glyph is one vertical stroke from the cap line down.
TEST_F(FramebufferTest, FontsAreLookedForInTheDriverDirectoryFirst) {
  TempDir dir;
  std::ofstream font(dir.File("gothiceng.jhf"));
  for (int glyph = 0; glyph < 96; ++glyph) font << "12345  3NVRFRN\n";  // width 8, x=0, y -12..-4
  font.close();
  GraphClose();
  ASSERT_TRUE(GraphOpen(dir.Path()));
  GraphTextFont(TextFont::StrokedGothic);
  GraphColour(14);
  GraphText(100, 100, "AB");
  PixelBox box = FindColour(Frame(), 14);
  // The cap line is the top of the capitals (-12), the base line their
  // lowest point (-4): 8 units make 16 pixels at scale 1.
  EXPECT_EQ(box.Top, 100);
  EXPECT_EQ(box.Bottom, 116);
  EXPECT_EQ(box.Left, 108);
  EXPECT_EQ(box.Right, 124);
  EXPECT_EQ(box.Count, 2 * 17);

  GraphClose();
  ASSERT_TRUE(GraphOpen(dir.Path() + "/nowhere"));
  GraphTextFont(TextFont::StrokedGothic);
  GraphColour(14);
  GraphText(100, 100, "AB");
  EXPECT_GT(FindColour(Frame(), 14).Count, 2 * 17) << "the system's gothic font";
}

TEST_F(FramebufferTest, FramesAreShownOnlyWhenChangedAndSnapshotsArePalettePngs) {
  TempDir dir;
  GraphicsConfig().SnapshotDirectory = dir.Path() + "/shots";
  GraphColour(12);
  GraphBar(0, 0, 9, 9);
  GraphColour(9);
  GraphMoveTo(0, 479);
  GraphLineTo(639, 0);
  GraphPresent();
  GraphPresent();
  EXPECT_EQ(graphics.FrameCount(), 1u);
  GraphText(0, 0, "x");
  GraphPresent();
  EXPECT_EQ(graphics.FrameCount(), 2u);

  std::string png, palette;
  ASSERT_TRUE(ReadWholeFile(dir.Path() + "/shots/frame-000001.png", png));
  EXPECT_TRUE(RegularFileExists(dir.Path() + "/shots/frame-000002.png"));
  EXPECT_FALSE(RegularFileExists(dir.Path() + "/shots/frame-000003.png"));
  auto decoded = std::make_unique<Framebuffer>();
  ASSERT_TRUE(DecodeSnapshot(png, *decoded, &palette));
  ASSERT_EQ(palette.size(), 48u);
  EXPECT_EQ(palette.substr(12 * 3, 3), std::string("\xFF\x55\x55"));  // light red
  EXPECT_EQ(std::memcmp(decoded.get(), &graphics.Frame(0), sizeof(Framebuffer)), 0);
}

TEST_F(FramebufferTest, OpeningFailsWhenNoPresenterCanShowGraphics) {
  GraphClose();
  graphics.SetUnavailable(true);
  EXPECT_FALSE(GraphOpen(""));
  EXPECT_FALSE(GraphIsOpen());
  SetPresenterOpener(nullptr);
  EXPECT_FALSE(GraphOpen(""));
}

}  // namespace
