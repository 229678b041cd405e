/*
 * Draws lines, bars and text into one in-memory framebuffer of palette indexes and hands it to a
 * presenter when it has changed. Callers give viewport coordinates; the helpers add the viewport
 * origin, cut at its edges and set pixels. Drawing raises a generation counter, which GraphPresent
 * compares with the last one shown. Texts and text boxes are also remembered with the pixels they
 * set, so that GraphShownTexts can tell which are still visible. GraphOpen resets all of this and
 * must succeed before anything is presented.
 */
#include "graphics/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

#include "terminal/console.h"
#include "platform/files.h"
#include "graphics/font_files.h"
#include "graphics/framebuffer_png.h"
#include "graphics/graphics_presenter.h"
#include "graphics/graphics_settings.h"
#include "terminal/text_screen.h"

namespace {

constexpr uint32_t Palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Cap height in pixels of the stroked font at scale 1/1.
constexpr long double StrokedCapHeight = 16.0L;

// Edges are inclusive screen coordinates. GraphViewport keeps them ordered and on the screen, and
// the unchecked pixel writes rely on that.
struct Viewport {
  int X1 = 0, Y1 = 0, X2 = GraphicsWidth - 1, Y2 = GraphicsHeight - 1;
};

struct GraphicsState {
  Viewport View;
  uint8_t Colour = 15;
  uint8_t FillColour = 15;
  int64_t CursorX = 0, CursorY = 0;
  TextFont Font = TextFont::Bitmap8x8;
  int MultiplyX = 1, DivideX = 1, MultiplyY = 1, DivideY = 1;
  HorizontalJustify Justify = HorizontalJustify::Left;
  // Starting one ahead of ShownGeneration makes the first GraphPresent show the screen even when
  // nothing has been drawn.
  uint64_t Generation = 1;
  uint64_t ShownGeneration = 0;
  bool Open = false;
  bool LostWhileOpen = false;
  GraphicsPresenter* Presenter = nullptr;
};

GraphicsState state;
Framebuffer frame;
PresenterOpener opener;
std::string openProblem;
std::vector<DrawnText> drawnTexts;
// The pixels set while a text is drawn, or nullptr.
std::vector<uint32_t>* recordedPixels = nullptr;

// Does no bounds check: callers cut at the viewport first. While recordedPixels is set, each write
// is also noted as a row-major index, repeats included.
inline void SetPixel(int x, int y, uint8_t colour) {
  frame.Pixels[y][x] = colour;
  if (recordedPixels) recordedPixels->push_back(static_cast<uint32_t>(y * GraphicsWidth + x));
}

// Both ascending.
bool SharesPixel(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  // Steps past the smaller index each time, so one pass is enough. {3, 7} and {5, 7}: 3 goes, then
  // 5, then 7 matches. Unsorted lists could miss a shared pixel.
  for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
    if (a[i] == b[j]) return true;
    a[i] < b[j] ? ++i : ++j;
  }
  return false;
}

// A text still shows while most of its pixels keep its colour (a line
// crossing it leaves it readable; an erasing bar or other text does not).
bool StillShown(const DrawnText& text) {
  size_t kept = 0;
  for (uint32_t pixel : text.Pixels)
    kept += frame.Pixels[pixel / GraphicsWidth][pixel % GraphicsWidth] == text.Colour;
  // Three quarters must remain: of 40 pixels, 30 kept gives 120 >= 120 and counts as shown, 29
  // gives 116 and does not.
  return !text.Pixels.empty() && kept * 4 >= text.Pixels.size() * 3;
}

// Fonts are read on first use after the font directory changes.
struct LoadedFonts {
  std::string Directory;
  bool BitmapTried = false, StrokedTried = false;
  bool BitmapOk = false, StrokedOk = false;
  BitmapFont Bitmap;
  StrokedFont Stroked;
};
LoadedFonts fonts;

// Keeps the loaded fonts while the directory is the same and no attempt has failed. After a
// failure both fonts are dropped, so the next GraphOpen gives the files another chance.
void UseFontDirectory(const std::string& directory) {
  if (directory == fonts.Directory && (fonts.BitmapOk || !fonts.BitmapTried) &&
      (fonts.StrokedOk || !fonts.StrokedTried))
    return;
  fonts = LoadedFonts();
  fonts.Directory = directory;
}

// Font files of the driver directory that could not be read as fonts: all
// of this run, and those not yet handed to the caller.
std::set<std::string> damagedFontsSeen;
std::vector<DamagedFont> damagedFontsNew;

// The font from `directory` when it holds a good one, else the system's.
template <typename Font>
bool LoadFont(const std::string& name, const std::string& systemFolder,
              bool (*load)(const std::string&, Font&), Font& font) {
  const std::string own = fonts.Directory + "/" + name, system = systemFolder + "/" + name;
  const bool ownThere = RegularFileExists(own);
  if (ownThere && load(own, font)) return true;
  const bool systemOk = RegularFileExists(system) && load(system, font);
  // Only a file that exists but does not load counts as damaged; an absent one is normal. The set
  // outlives font reloads, so a path is reported once per run, along with whether the system font
  // took its place.
  if (ownThere && damagedFontsSeen.insert(own).second) damagedFontsNew.push_back({own, systemOk});
  return systemOk;
}

const BitmapFont* Bitmap() {
  if (!fonts.BitmapTried) {
    // Marked before loading, so a failed load is not repeated for every text drawn.
    fonts.BitmapTried = true;
    fonts.BitmapOk = LoadFont("Uni2-VGA8.psf.gz", "/usr/share/consolefonts", LoadBitmapFont, fonts.Bitmap);
  }
  return fonts.BitmapOk ? &fonts.Bitmap : nullptr;
}

const StrokedFont* Stroked() {
  if (!fonts.StrokedTried) {
    fonts.StrokedTried = true;
    fonts.StrokedOk = LoadFont("gothiceng.jhf", "/usr/share/hershey-fonts", LoadStrokedFont, fonts.Stroked);
  }
  return fonts.StrokedOk ? &fonts.Stroked : nullptr;
}

// Needed after any change to the framebuffer; without it GraphPresent takes the screen as already
// shown.
inline void Touch() { ++state.Generation; }

// A pixel in viewport coordinates, cut at the viewport.
inline void PlotClipped(int64_t x, int64_t y, uint8_t colour) {
  int64_t ax = x + state.View.X1, ay = y + state.View.Y1;
  if (ax < state.View.X1 || ax > state.View.X2 || ay < state.View.Y1 || ay > state.View.Y2) return;
  SetPixel(static_cast<int>(ax), static_cast<int>(ay), colour);
}

// Bresenham between two screen points already inside the viewport.
void DrawInside(int x0, int y0, int x1, int y1, uint8_t colour) {
  // `dy` is kept negative so that one error term serves both axes. From (0,0) to (3,1), dx = 3, dy
  // = -1 and the error starts at 2; the pixels are (0,0), (1,0), (2,1), (3,1). Both ends are
  // drawn, and equal ends give one pixel.
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    SetPixel(x0, y0, colour);
    if (x0 == x1 && y0 == y1) return;
    int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

// A line between screen points of any size, cut at the viewport in wide
// arithmetic so that far-away points never wrap.
void DrawClipped(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint8_t colour) {
  const Viewport& v = state.View;
  auto inside = [&](int64_t x, int64_t y) { return x >= v.X1 && x <= v.X2 && y >= v.Y1 && y <= v.Y2; };
  if (inside(x0, y0) && inside(x1, y1)) {
    DrawInside(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1),
               colour);
    return;
  }
  // Both ends beyond one edge: the clipping below rejects such a line too,
  // exactly so while its ends lie within 2^40 pixels (its ratios then stay
  // clear of 0 and 1), and a redraw meets many of them.
  constexpr int64_t Near = int64_t{1} << 40;
  const bool near = std::max({std::abs(x0), std::abs(y0), std::abs(x1), std::abs(y1)}) < Near;
  if (near && ((x0 < v.X1 && x1 < v.X1) || (x0 > v.X2 && x1 > v.X2) || (y0 < v.Y1 && y1 < v.Y1) ||
               (y0 > v.Y2 && y1 > v.Y2))) {
    return;
  }
  long double fx0 = x0, fy0 = y0, ddx = static_cast<long double>(x1) - fx0,
              ddy = static_cast<long double>(y1) - fy0;
  // The visible part of the line is the span t0..t1 of its length, narrowed by one edge at a time.
  // With edges 0 and 99, a level line from x = -50 to 150 gets t0 = 50/200 = 0.25 and t1 = 149/200
  // = 0.745, which are x = 0 and x = 99.
  long double t0 = 0, t1 = 1;
  auto clip = [&](long double p, long double q) {
    // A line parallel to the edge has no crossing to divide for; the sign of q alone says whether
    // it lies on the visible side.
    if (p == 0) return q >= 0;
    long double r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
    return true;
  };
  if (!clip(-ddx, fx0 - v.X1) || !clip(ddx, v.X2 - fx0) || !clip(-ddy, fy0 - v.Y1) ||
      !clip(ddy, v.Y2 - fy0))
    return;
  // Clamped after rounding because DrawInside writes unchecked, and a rounding error at an edge
  // must not step outside the viewport.
  auto toScreen = [](long double value, int low, int high) {
    return static_cast<int>(std::clamp<long double>(std::round(value), low, high));
  };
  DrawInside(toScreen(fx0 + t0 * ddx, v.X1, v.X2), toScreen(fy0 + t0 * ddy, v.Y1, v.Y2),
             toScreen(fx0 + t1 * ddx, v.X1, v.X2), toScreen(fy0 + t1 * ddy, v.Y1, v.Y2), colour);
}

// Counts as a change even when the whole line is cut away.
void LineRelative(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  DrawClipped(x0 + state.View.X1, y0 + state.View.Y1, x1 + state.View.X1, y1 + state.View.Y1,
              state.Colour);
  Touch();
}

// Takes corners in either order and fills both edges, hence the + 1 in the length. It writes past
// SetPixel, so bars are never recorded as text pixels; they only erase the texts beneath.
void FillRelative(int x1, int y1, int x2, int y2, uint8_t colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const Viewport& v = state.View;
  int left = std::max(x1 + v.X1, v.X1), right = std::min(x2 + v.X1, v.X2);
  int top = std::max(y1 + v.Y1, v.Y1), bottom = std::min(y2 + v.Y1, v.Y2);
  // The left <= right test matters for a bar wholly beside the viewport: its negative length would
  // become a huge size_t.
  for (int y = top; y <= bottom && left <= right; ++y)
    std::memset(&frame.Pixels[y][left], colour, static_cast<size_t>(right - left + 1));
  Touch();
}

// Returns the left edge of the text in viewport coordinates.
int BitmapText(int x, int y, const std::u32string& text) {
  const BitmapFont* font = Bitmap();
  int width = 8 * static_cast<int>(text.size());
  // Done before the font check, so the reported left edge is right even when no font could be
  // read. Five characters are 40 pixels wide and move 20 to the left.
  if (state.Justify == HorizontalJustify::Centre) x -= width / 2;
  if (!font) return x;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t* rows = &font->Rows[static_cast<size_t>(font->GlyphFor(text[i])) * 8];
    for (int row = 0; row < 8; ++row)
      for (int column = 0; column < 8; ++column)
        if (rows[row] & (0x80 >> column))
          PlotClipped(x + 8 * static_cast<int>(i) + column, y + row, state.Colour);
  }
  return x;
}

long double StrokedScaleY() { return StrokedCapHeight * state.MultiplyY / state.DivideY; }

int StrokedText(int x, int y, const std::u32string& text) {
  const StrokedFont* font = Stroked();
  if (!font) return x;
  // Pixels per font unit, so that capitals are 16 pixels high at scale 1/1. With capitals from -12
  // to 9, that is 16/21. LoadStrokedFont refuses fonts whose baseline is not below the cap line,
  // so the divisor is positive.
  long double unit = StrokedCapHeight / (font->Baseline - font->Top);
  long double scaleX = unit * state.MultiplyX / state.DivideX;
  long double scaleY = unit * state.MultiplyY / state.DivideY;
  // Centring needs the full width before the first stroke, so the text is walked twice.
  long double width = 0;
  for (char32_t ch : text) {
    const StrokedGlyph& g = font->GlyphFor(ch);
    width += (g.Right - g.Left) * scaleX;
  }
  long double pen = x;
  if (state.Justify == HorizontalJustify::Centre) pen -= width / 2;
  int left = static_cast<int>(std::lround(pen));
  for (char32_t ch : text) {
    const StrokedGlyph& g = font->GlyphFor(ch);
    // Puts the glyph's left extent on the pen: with Left = -8, a scale of 0.5 and the pen at 100,
    // the origin is 104 and x = -8 lands on 100.
    long double originX = pen - g.Left * scaleX;
    int64_t lastX = 0, lastY = 0;
    for (const StrokePoint& p : g.Points) {
      // Only the plotted point is rounded; the pen stays fractional, so rounding does not add up
      // along the text.
      int64_t px = std::llround(originX + p.X * scaleX);
      int64_t py = std::llround(y + (p.Y - font->Top) * scaleY);
      // The loader marks a glyph's first point pen-up, so no stroke starts from the initial 0, 0.
      if (!p.PenUp) LineRelative(lastX, lastY, px, py);
      lastX = px;
      lastY = py;
    }
    pen += (g.Right - g.Left) * scaleX;
  }
  return left;
}

}  // namespace

uint32_t PaletteRgb(int colour) { return Palette[colour & 15]; }

void SetPresenterOpener(PresenterOpener newOpener) { opener = std::move(newOpener); }
void SetGraphicsOpenProblem(const std::string& problem) { openProblem = problem; }
std::string GraphOpenProblem() { return openProblem; }

// Closes a screen that is still open before asking for a new presenter, so after a failure
// graphics is closed. Success brings back default drawing settings, a black frame and an empty
// text list; fonts are read only when text first needs them.
bool GraphOpen(const std::string& fontDirectory) {
  if (state.Open) GraphClose();
  // Cleared before the opener runs, so that a problem set during that call remains for
  // GraphOpenProblem.
  openProblem.clear();
  GraphicsPresenter* presenter = opener ? opener() : nullptr;
  if (!presenter) return false;
  // The counter carries on across the reset instead of starting again at 1.
  uint64_t generation = state.Generation;
  state = GraphicsState();
  state.Generation = generation + 1;
  std::memset(frame.Pixels, 0, sizeof frame.Pixels);
  state.Presenter = presenter;
  drawnTexts.clear();
  UseFontDirectory(fontDirectory);
  state.Open = true;
  return true;
}

void GraphClose() {
  if (!state.Open) return;
  // Asked while the presenter is still at hand; GraphDisplayLost answers from this copy once
  // graphics is closed.
  state.LostWhileOpen = state.Presenter->DisplayLost();
  state.Presenter->Close();
  state.Presenter = nullptr;
  state.Open = false;
}

bool GraphIsOpen() { return state.Open; }

std::vector<DamagedFont> GraphTakeDamagedFonts() {
  std::vector<DamagedFont> taken;
  // The swap empties the pending list, so each damaged font is handed over once.
  taken.swap(damagedFontsNew);
  return taken;
}
bool GraphDisplayLost() { return state.Open ? state.Presenter->DisplayLost() : state.LostWhileOpen; }
long double pixelAspect = 1;
void GraphSetPixelAspect(long double heightOverWidth) {
  // Zero and negative ratios leave the old value. It is kept outside `state`, so opening or
  // restoring a screen does not reset it.
  if (heightOverWidth > 0) pixelAspect = heightOverWidth;
}
long double GraphPixelAspect() { return pixelAspect; }

int GraphMaxX() { return GraphicsWidth - 1; }
int GraphMaxY() { return GraphicsHeight - 1; }

// Accepts corners in either order and pulls them onto the screen. The drawing cursor returns to
// the new viewport's origin, so GraphMoveTo belongs after this call.
void GraphViewport(int x1, int y1, int x2, int y2) {
  state.View.X1 = std::clamp(std::min(x1, x2), 0, GraphicsWidth - 1);
  state.View.X2 = std::clamp(std::max(x1, x2), 0, GraphicsWidth - 1);
  state.View.Y1 = std::clamp(std::min(y1, y2), 0, GraphicsHeight - 1);
  state.View.Y2 = std::clamp(std::max(y1, y2), 0, GraphicsHeight - 1);
  state.CursorX = state.CursorY = 0;
}

void GraphColour(int colour) { state.Colour = static_cast<uint8_t>(colour & 15); }
// Lasts until GraphOpen resets the fill colour to 15 or GraphRestoreScreen brings back a saved
// one.
void GraphEmptyFill() { state.FillColour = 0; }

void GraphBar(int x1, int y1, int x2, int y2) { FillRelative(x1, y1, x2, y2, state.FillColour); }

void GraphOutlinedBar(int x1, int y1, int x2, int y2) {
  // Filled first, since the bar covers the edge pixels that the outline then draws over.
  GraphBar(x1, y1, x2, y2);
  GraphRectangle(x1, y1, x2, y2);
}

void GraphRectangle(int x1, int y1, int x2, int y2) {
  LineRelative(x1, y1, x2, y1);
  LineRelative(x2, y1, x2, y2);
  LineRelative(x2, y2, x1, y2);
  LineRelative(x1, y2, x1, y1);
}

void GraphMoveTo(int64_t x, int64_t y) {
  state.CursorX = x;
  state.CursorY = y;
}

void GraphLineTo(int64_t x, int64_t y) {
  LineRelative(state.CursorX, state.CursorY, x, y);
  // The cursor takes the uncut point, so the next segment starts from the true position and keeps
  // its slope even off screen.
  state.CursorX = x;
  state.CursorY = y;
}

void GraphTextFont(TextFont font) { state.Font = font; }

void GraphCharSize(int multiplyX, int divideX, int multiplyY, int divideY) {
  // One bad factor rejects all four, which keeps the divisors above zero. Only the stroked font
  // uses the scale; bitmap text stays at 8 pixels.
  if (multiplyX <= 0 || divideX <= 0 || multiplyY <= 0 || divideY <= 0) return;
  state.MultiplyX = multiplyX;
  state.DivideX = divideX;
  state.MultiplyY = multiplyY;
  state.DivideY = divideY;
}

void GraphJustify(HorizontalJustify horizontal) { state.Justify = horizontal; }

void GraphText(int x, int y, std::string_view utf8) {
  std::u32string text = DecodeUtf8(utf8);
  DrawnText drawn;
  drawn.Utf8 = std::string(utf8);
  drawn.Colour = state.Colour;
  drawn.Font = state.Font;
  drawn.Top = y + state.View.Y1;
  drawn.AnchorX = x + state.View.X1;
  drawn.Centred = state.Justify == HorizontalJustify::Centre;
  // From here until the pointer is cleared, SetPixel collects this text's pixels. It must be
  // cleared before `drawn` is moved or goes out of scope, or later drawing would write through a
  // stale pointer.
  recordedPixels = &drawn.Pixels;
  if (state.Font == TextFont::Bitmap8x8) {
    drawn.Left = BitmapText(x, y, text) + state.View.X1;
  } else {
    drawn.Left = StrokedText(x, y, text) + state.View.X1;
    drawn.Height = static_cast<int>(std::lround(StrokedScaleY()));
  }
  recordedPixels = nullptr;
  // Text that set no pixel, such as blanks or text wholly outside the viewport, is not remembered.
  if (drawn.Pixels.empty()) {
    Touch();
    return;
  }
  // Crossing strokes record a pixel twice. Sorting serves SharesPixel, and removing repeats lets
  // StillShown count each pixel once.
  std::sort(drawn.Pixels.begin(), drawn.Pixels.end());
  drawn.Pixels.erase(std::unique(drawn.Pixels.begin(), drawn.Pixels.end()), drawn.Pixels.end());
  drawnTexts.push_back(std::move(drawn));
  Touch();
}

// Draws a rectangle and remembers its outline among the texts, so an earlier text that the outline
// touches no longer counts as shown.
void GraphTextBox(int x1, int y1, int x2, int y2) {
  DrawnText drawn;
  drawn.Colour = state.Colour;
  drawn.Left = std::min(x1, x2) + state.View.X1;
  drawn.AnchorX = drawn.Left;
  drawn.Top = std::min(y1, y2) + state.View.Y1;
  recordedPixels = &drawn.Pixels;
  GraphRectangle(x1, y1, x2, y2);
  recordedPixels = nullptr;
  if (drawn.Pixels.empty()) return;
  std::sort(drawn.Pixels.begin(), drawn.Pixels.end());
  drawn.Pixels.erase(std::unique(drawn.Pixels.begin(), drawn.Pixels.end()), drawn.Pixels.end());
  drawnTexts.push_back(std::move(drawn));
}

// Drops a text when a later one shares even a single pixel with it, or when too few of its pixels
// keep their colour. The list is pruned for good, so a dropped text returns only through
// GraphRestoreScreen.
std::vector<DrawnText> GraphShownTexts() {
  std::vector<DrawnText> kept;
  for (size_t i = 0; i < drawnTexts.size(); ++i) {
    const DrawnText& text = drawnTexts[i];
    bool overlapped = false;
    for (size_t later = i + 1; later < drawnTexts.size() && !overlapped; ++later) {
      const DrawnText& other = drawnTexts[later];
      overlapped = SharesPixel(text.Pixels, other.Pixels);
    }
    if (!overlapped && StillShown(text)) kept.push_back(text);
  }
  drawnTexts = kept;
  return kept;
}

void GraphPresent() {
  // An unchanged screen costs just this comparison, so GraphKeyPressed can be polled in a tight
  // loop.
  if (!state.Open || state.ShownGeneration == state.Generation) return;
  state.ShownGeneration = state.Generation;
  state.Presenter->Show(frame);
  const std::string& directory = GraphicsConfig().SnapshotDirectory;
  if (!directory.empty()) WriteSnapshot(frame, directory);
}

int GraphReadKey() {
  // The wait may be long, so pending drawing must reach the display first.
  GraphPresent();
  return ConReadKey();
}

bool GraphKeyPressed() {
  GraphPresent();
  return ConKeyPressed();
}

const Framebuffer& GraphFramebuffer() { return frame; }

struct SavedGraphicsScreen {
  Framebuffer Frame;
  std::vector<DrawnText> Texts;
  GraphicsState State;
};
// Defined here because deleting needs the complete type, declared just above.
void SavedGraphicsScreenDeleter::operator()(SavedGraphicsScreen* saved) const { delete saved; }

// Takes full copies, so later drawing does not alter the saved screen and it can be restored more
// than once.
SavedGraphics GraphSaveScreen() {
  SavedGraphics saved(new SavedGraphicsScreen);
  std::memcpy(saved->Frame.Pixels, frame.Pixels, sizeof frame.Pixels);
  saved->Texts = drawnTexts;
  saved->State = state;
  return saved;
}

void GraphRestoreScreen(const SavedGraphics& saved) {
  std::memcpy(frame.Pixels, saved->Frame.Pixels, sizeof frame.Pixels);
  drawnTexts = saved->Texts;
  // Only the drawing state comes back; whether graphics is open, and the
  // presenter, stay as they are now.
  GraphicsState now = state;
  state = saved->State;
  // The counters stay current, and the Touch below moves the generation past the one shown, for
  // example 25 to 26, so the next GraphPresent displays the restored picture.
  state.Generation = now.Generation;
  state.ShownGeneration = now.ShownGeneration;
  state.Open = now.Open;
  state.LostWhileOpen = now.LostWhileOpen;
  state.Presenter = now.Presenter;
  Touch();
}
