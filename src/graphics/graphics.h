// The graphics screen: a 16-colour 640 x 480 framebuffer with a clipping
// viewport, bars, rectangles, lines and text in an 8 x 8 bitmap font or a
// stroked gothic font. A presenter (window, terminal or the tests' memory)
// shows the framebuffer; drawing never waits for it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <vector>

constexpr int GraphicsWidth = 640;
constexpr int GraphicsHeight = 480;

struct Framebuffer {
  uint8_t Pixels[GraphicsHeight][GraphicsWidth] = {};
};

// RGB of the 16 palette colours, 0xRRGGBB.
uint32_t PaletteRgb(int colour);

enum class TextFont { Bitmap8x8 = 0, StrokedGothic = 4 };
enum class HorizontalJustify { Left, Centre };

// Switches to graphics through the presenter chosen for this run; the fonts
// are looked for in `fontDirectory` first, then in the system's font
// folders. False when nothing can show graphics; the text screen is then
// untouched.
bool GraphOpen(const std::string& fontDirectory);
// Gives the display back to the text screen (which the caller restores).
void GraphClose();
bool GraphIsOpen();
// Why the last GraphOpen failed, as a sentence ("" when nothing was said).
std::string GraphOpenProblem();
// True when the display of the graphics screen (the open one, or else the
// one closed last) went away while it was up.
bool GraphDisplayLost();
// A font file of the font directory that is no good font.
struct DamagedFont {
  std::string Path;
  bool SystemCopyUsed;  // false when the system has no good copy either
};
// The damaged font files met since the last call; each file only once in a
// run, however often graphics opens.
std::vector<DamagedFont> GraphTakeDamagedFonts();

int GraphMaxX();
int GraphMaxY();
// How many times higher than wide a pixel is shown where the presenter picks
// the proportions (the terminal); 1 until set.
void GraphSetPixelAspect(long double heightOverWidth);
long double GraphPixelAspect();

// Drawing area in screen coordinates; later coordinates are relative to its
// top left corner and everything is cut at its edges.
void GraphViewport(int x1, int y1, int x2, int y2);
void GraphColour(int colour);
// Bars fill with the background colour (the empty pattern).
void GraphEmptyFill();
void GraphBar(int x1, int y1, int x2, int y2);
// A bar outlined in the drawing colour.
void GraphOutlinedBar(int x1, int y1, int x2, int y2);
void GraphRectangle(int x1, int y1, int x2, int y2);
// Wide coordinates: points far outside the screen are clipped, never wrapped.
void GraphMoveTo(int64_t x, int64_t y);
void GraphLineTo(int64_t x, int64_t y);

void GraphTextFont(TextFont font);
// Scale of the stroked font: multiplier / divisor in each direction.
void GraphCharSize(int multiplyX, int divideX, int multiplyY, int divideY);
// Text is always placed with its top at the reference point.
void GraphJustify(HorizontalJustify horizontal);
// UTF-8 text at (x, y) of the viewport in the drawing colour.
void GraphText(int x, int y, std::string_view utf8);

// A rectangle that frames a text, such as a field being typed into: drawn
// like GraphRectangle, but kept with the texts, so that a presenter that
// writes texts as terminal text leaves it out of the picture.
void GraphTextBox(int x1, int y1, int x2, int y2);

// Shows the framebuffer when it changed since it was last shown (and writes
// the snapshot, when snapshots are asked for).
void GraphPresent();
// Key reading while graphics is up: the picture is shown first.
int GraphReadKey();
bool GraphKeyPressed();

// The whole graphics screen (pixels, shown texts, viewport, colours, font)
// kept aside while something else is drawn over it, such as a help page.
struct SavedGraphicsScreen;
struct SavedGraphicsScreenDeleter {
  void operator()(SavedGraphicsScreen* saved) const;
};
using SavedGraphics = std::unique_ptr<SavedGraphicsScreen, SavedGraphicsScreenDeleter>;
SavedGraphics GraphSaveScreen();
// Puts the saved screen back as it was; it is shown at the next present.
void GraphRestoreScreen(const SavedGraphics& saved);

// Read access for presenters, tests and benchmarks.
const Framebuffer& GraphFramebuffer();

// A text drawn with GraphText that still shows in the framebuffer. Presenters
// that cannot show small text legibly write these as terminal text instead.
struct DrawnText {
  std::string Utf8;
  uint8_t Colour = 0;
  TextFont Font = TextFont::Bitmap8x8;
  int Left = 0, Top = 0;  // screen pixel of the text's top left corner
  // The screen x the text was drawn at: its left edge, or its centre when
  // centred; presenters that move texts keep this point in its place.
  int AnchorX = 0;
  bool Centred = false;
  int Height = 8;         // nominal height of its letters in pixels
  std::vector<uint32_t> Blocks;  // the 8 x 8 blocks of the screen its pixels lie in, ascending
  std::vector<uint32_t> Pixels;  // y * GraphicsWidth + x of every pixel it set
};
// The texts still shown, ordered as drawn: a text erased, drawn over by
// lines, or overlapped by a later text is gone.
std::vector<DrawnText> GraphShownTexts();
