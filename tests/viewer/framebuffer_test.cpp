/*
 * Draws through the graphics calls and checks the resulting pixels, fonts, presented frames and
 * PNG snapshots. The fixture opens graphics on the in-memory presenter before each test, so tests
 * that need another driver directory or a failing presenter close graphics first. Most checks give
 * each shape its own colour and let FindColour report that colour's bounding box and pixel count.
 * The snapshot test unpacks a written PNG by hand and compares it with the frame the presenter
 * received.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/files.h"
#include "platform/framebuffer_png.h"
#include "platform/graphics.h"
#include "platform/graphics_settings.h"
#include "tests/support/console_fixture.h"
#include "tests/viewer/framebuffer_probe.h"

namespace {

class FramebufferTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    // The base SetUp has to come first, because it installs the presenter that opening needs.
    ASSERT_TRUE(GraphOpen(""));
  }
  void TearDown() override {
    // The setting outlives the fixture; left in place, it would make later tests write snapshots
    // too.
    GraphicsConfig().SnapshotDirectory.clear();
    ConsoleTest::TearDown();
  }
  const Framebuffer& Frame() const { return GraphFramebuffer(); }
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
    // Back to the whole screen before erasing, or the bar would be cut to the viewport of the
    // previous case and leave older pixels standing.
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
    // With no pixels found the box keeps its starting values, so only the count matters. For a cut
    // line the numbers follow from the viewport: x from -50 to 500 leaves 0..99, which is 100
    // pixels at screen columns 100..199.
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
  // The bar is 100 x 50 pixels: two full rows of 100, and two side columns of 48 because the
  // corners already belong to the rows.
  EXPECT_EQ(outline.Count, 2 * 100 + 2 * 48);
  // The empty fill blackens just the inside of the frame; the white around the viewport is
  // untouched.
  EXPECT_EQ(FindColour(Frame(), 0).Count, 98 * 48);
  GraphColour(14);
  GraphRectangle(50, 10, 500, 20);  // cut at the viewport's right edge
  PixelBox cut = FindColour(Frame(), 14);
  EXPECT_EQ(cut.Right, 109);
  // Columns 50..99 remain of the top and bottom edges, 50 pixels each, and the left side adds rows
  // 11..19. The right side at 500 lies outside and draws nothing.
  EXPECT_EQ(cut.Count, 2 * 50 + 9);
}

TEST_F(FramebufferTest, BitmapTextIsEightByEightCellsCentredOrLeft) {
  GraphTextFont(TextFont::Bitmap8x8);
  GraphColour(11);
  GraphText(100, 50, "MENU:");
  PixelBox left = FindColour(Frame(), 11);
  EXPECT_GE(left.Left, 100);
  // Five cells of 8 pixels starting at 100 end at column 139, and one cell's height from row 50
  // ends at 57.
  EXPECT_LE(left.Right, 139);
  EXPECT_GE(left.Top, 50);
  EXPECT_LE(left.Bottom, 57);
  EXPECT_GT(left.Count, 40);

  GraphJustify(HorizontalJustify::Centre);
  GraphColour(13);
  GraphText(320, 200, "MENU:");
  PixelBox centred = FindColour(Frame(), 13);
  // Compares the blank margin inside the first cell, so the check holds whatever the shape of the
  // M.
  EXPECT_EQ(centred.Left - 300, left.Left - 100);  // 5 cells of 8 start 20 pixels left
  EXPECT_EQ(centred.Count, left.Count);

  GraphColour(10);
  GraphText(320, 300, "\u2190\u2192\u2191\u2193");  // the arrows of the key help
  EXPECT_GT(FindColour(Frame(), 10).Count, 4 * 4);
}

// A stroked font of our own in the driver directory is taken before the
// system's: every glyph is one vertical stroke from the cap line down.
TEST_F(FramebufferTest, FontsAreLookedForInTheDriverDirectoryFirst) {
  TempDir dir;
  std::ofstream font(dir.File("gothiceng.jhf"));
  for (int glyph = 0; glyph < 96; ++glyph) font << "12345  3NVRFRN\n";  // width 8, x=0, y -12..-4
  // Closing writes out the buffered text before the font is looked for.
  font.close();
  // The driver directory is an argument of GraphOpen, so a new one takes effect by reopening.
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
  // At 2 pixels a unit the stroke stands in the middle of a glyph 16 pixels wide: 100 + 8 = 108,
  // and the next one is 16 further at 124.
  EXPECT_EQ(box.Left, 108);
  EXPECT_EQ(box.Right, 124);
  // Rows 100 to 116 inclusive are 17 pixels for each of the two strokes.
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
  // Nothing was drawn since the last call, so this one must add neither a frame nor a snapshot
  // file.
  GraphPresent();
  EXPECT_EQ(graphics.FrameCount(), 1u);
  GraphText(0, 0, "x");
  GraphPresent();
  EXPECT_EQ(graphics.FrameCount(), 2u);

  std::string png;
  ASSERT_TRUE(ReadWholeFile(dir.Path() + "/shots/frame-000001.png", png));
  EXPECT_TRUE(RegularFileExists(dir.Path() + "/shots/frame-000002.png"));
  EXPECT_FALSE(RegularFileExists(dir.Path() + "/shots/frame-000003.png"));
  ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n"));
  std::string idat, palette;
  // A PNG chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, hence 12 bytes
  // besides the data. Numbers are big-endian, and the cast keeps a signed char from spreading its
  // sign bit over the higher bytes.
  for (size_t at = 8; at + 12 <= png.size();) {
    uint32_t length = 0;
    for (int k = 0; k < 4; ++k) length = (length << 8) | static_cast<uint8_t>(png[at + k]);
    std::string type = png.substr(at + 4, 4), data = png.substr(at + 8, length);
    uint32_t crc = 0;
    for (int k = 0; k < 4; ++k) crc = (crc << 8) | static_cast<uint8_t>(png[at + 8 + length + k]);
    // The checksum covers type and data but not the length.
    std::string body = type + data;
    EXPECT_EQ(crc, crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())) << type;
    if (type == "IDAT") idat += data;
    if (type == "PLTE") palette = data;
    at += 12 + length;
  }
  // 16 colours of 3 bytes each; colour 12 therefore starts at byte 36.
  ASSERT_EQ(palette.size(), 48u);
  EXPECT_EQ(palette.substr(12 * 3, 3), std::string("\xFF\x55\x55"));  // light red
  // Each row is one filter byte followed by 640 pixel bytes, so the image unpacks to 480 * 641 =
  // 307680 bytes.
  std::string raw(static_cast<size_t>(GraphicsHeight) * (GraphicsWidth + 1), '\0');
  uLongf rawSize = raw.size();
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize,
                       reinterpret_cast<const Bytef*>(idat.data()), idat.size()),
            Z_OK);
  ASSERT_EQ(rawSize, raw.size());
  // The first snapshot must match the frame shown before the "x" was drawn.
  const Framebuffer& first = graphics.Frame(0);
  for (int y = 0; y < GraphicsHeight; ++y) {
    // Filter 0 means the row's bytes are the colour numbers themselves, so they can be compared
    // directly.
    ASSERT_EQ(raw[y * (GraphicsWidth + 1)], 0);
    for (int x = 0; x < GraphicsWidth; ++x)
      ASSERT_EQ(static_cast<uint8_t>(raw[y * (GraphicsWidth + 1) + 1 + x]), first.Pixels[y][x])
          << x << "," << y;
  }
}

TEST_F(FramebufferTest, OpeningFailsWhenNoPresenterCanShowGraphics) {
  // The fixture has already opened graphics; opening is tried afresh, first with a presenter that
  // refuses and then with no opener at all.
  GraphClose();
  graphics.SetUnavailable(true);
  EXPECT_FALSE(GraphOpen(""));
  EXPECT_FALSE(GraphIsOpen());
  SetPresenterOpener(nullptr);
  EXPECT_FALSE(GraphOpen(""));
}

}  // namespace
