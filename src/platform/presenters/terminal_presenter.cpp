/*
 * Draws the framebuffer in a terminal through chafa, as Kitty images, sixels or text symbols. Open
 * settles the kind of output and clears the screen, Show asks for the terminal's size and writes
 * what Render makes of the frame, and Close wipes the screen again. Open must have succeeded
 * before the others are used, since they take the console and termInfo_ as given. The chafa canvas
 * is kept from frame to frame until the size changes or Forget drops it.
 */
#include "platform/presenters/terminal_presenter.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

#include "platform/console.h"

extern char** environ;

namespace {

// Pixel size of one terminal cell, when the terminal tells it.
void CellPixels(int columns, int rows, int& width, int& height) {
  // These values stay when the terminal reports no pixel size. Otherwise 1920 pixels over 160
  // columns, for example, give a width of 12.
  width = 10;
  height = 20;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_xpixel > 0 && size.ws_ypixel > 0 &&
      columns > 0 && rows > 0) {
    width = std::max(1, size.ws_xpixel / size.ws_col);
    height = std::max(1, size.ws_ypixel / size.ws_row);
  }
}

// Asks for the richest colours first, since a terminal with direct colour may know the 256-colour
// sequence as well.
ChafaCanvasMode ColourModeFor(ChafaTermInfo* info) {
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT))
    return CHAFA_CANVAS_MODE_TRUECOLOR;
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_256))
    return CHAFA_CANVAS_MODE_INDEXED_256;
  return CHAFA_CANVAS_MODE_INDEXED_16;
}

}  // namespace

TerminalPresenter::~TerminalPresenter() {
  Forget();
  if (termInfo_) chafa_term_info_unref(termInfo_);
}

void TerminalPresenter::Forget() {
  if (canvas_) chafa_canvas_unref(canvas_);
  canvas_ = nullptr;
  // Render raises its sizes to at least 1, so 0 never matches them.
  canvasColumns_ = canvasRows_ = 0;
}

bool TerminalPresenter::Open() {
  if (!ConDevice()) return false;
  // Detected once and kept over Close, whereas kind_ is worked out from wanted_ at each opening.
  if (!termInfo_) termInfo_ = chafa_term_db_detect(chafa_term_db_get_default(), environ);
  if (!termInfo_) return false;
  kind_ = wanted_;
  if (kind_ == TerminalGraphics::Detect) {
    // Kitty wins where the terminal offers sixels too.
    if (chafa_term_info_have_seq(termInfo_, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) {
      kind_ = TerminalGraphics::Kitty;
    } else if (chafa_term_info_have_seq(termInfo_, CHAFA_TERM_SEQ_BEGIN_SIXELS)) {
      kind_ = TerminalGraphics::Sixel;
    } else {
      kind_ = TerminalGraphics::Symbols;
    }
  }
  // Render compares only sizes, so a canvas made for another kind_ would be used again if it were
  // not dropped here.
  Forget();
  ConDevice()->SuspendText();
  // Resets the text attributes, hides the cursor and clears the screen; Close shows the cursor
  // again.
  ConDevice()->WriteRaw("\x1b[0m\x1b[?25l\x1b[2J");
  return true;
}

std::string TerminalPresenter::Render(const Framebuffer& frame, int columns, int rows) {
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  if (!canvas_ || columns != canvasColumns_ || rows != canvasRows_) {
    Forget();
    // For symbols only the ratio matters, a cell being taken as twice as high as wide.
    int cellWidth = 1, cellHeight = 2;
    if (kind_ != TerminalGraphics::Symbols) CellPixels(columns, rows, cellWidth, cellHeight);
    int width = columns, height = rows;
    // width and height go in as the cells available and come back as the size that keeps the
    // frame's proportions; TRUE lets a small frame be enlarged, FALSE forbids distorting it.
    chafa_calc_canvas_geometry(GraphicsWidth, GraphicsHeight, &width, &height,
                               static_cast<gfloat>(cellWidth) / cellHeight, TRUE, FALSE);
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    // A very flat or narrow terminal could round one side down to 0 cells.
    chafa_canvas_config_set_geometry(config, std::max(width, 1), std::max(height, 1));
    if (kind_ == TerminalGraphics::Symbols) {
      chafa_canvas_config_set_canvas_mode(config, ColourModeFor(termInfo_));
      ChafaSymbolMap* symbols = chafa_symbol_map_new();
      chafa_symbol_map_add_by_tags(symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK |
                                                                         CHAFA_SYMBOL_TAG_BORDER |
                                                                         CHAFA_SYMBOL_TAG_SPACE));
      chafa_canvas_config_set_symbol_map(config, symbols);
      chafa_symbol_map_unref(symbols);
    } else {
      chafa_canvas_config_set_cell_geometry(config, cellWidth, cellHeight);
      chafa_canvas_config_set_pixel_mode(
          config, kind_ == TerminalGraphics::Kitty ? CHAFA_PIXEL_MODE_KITTY : CHAFA_PIXEL_MODE_SIXELS);
    }
    canvas_ = chafa_canvas_new(config);
    chafa_canvas_config_unref(config);
    // The terminal's size is stored, not the fitted one, because the next call compares against
    // that.
    canvasColumns_ = columns;
    canvasRows_ = rows;
  }
  rgba_.resize(static_cast<size_t>(GraphicsWidth) * GraphicsHeight * 4);
  uint8_t* out = rgba_.data();
  for (int y = 0; y < GraphicsHeight; ++y) {
    for (int x = 0; x < GraphicsWidth; ++x) {
      // The colour is split from the top byte down, so 0x123456 becomes 12 34 56, followed by FF
      // for an opaque pixel.
      uint32_t rgb = PaletteRgb(frame.Pixels[y][x]);
      *out++ = static_cast<uint8_t>(rgb >> 16);
      *out++ = static_cast<uint8_t>(rgb >> 8);
      *out++ = static_cast<uint8_t>(rgb);
      *out++ = 0xFF;
    }
  }
  chafa_canvas_draw_all_pixels(canvas_, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba_.data(), GraphicsWidth,
                               GraphicsHeight, GraphicsWidth * 4);
  GString* printed = chafa_canvas_print(canvas_, termInfo_);
  std::string bytes;
  bytes.reserve(printed->len + 256);
  if (kind_ == TerminalGraphics::Symbols) {
    // Every row is placed by itself, whatever the terminal does with a newline.
    int row = 1;
    bytes += "\x1b[1;1H";
    for (gsize i = 0; i < printed->len; ++i) {
      if (printed->str[i] == '\n') {
        // The first newline becomes a jump to row 2, column 1, the next one to row 3.
        bytes += "\x1b[" + std::to_string(++row) + ";1H";
      } else {
        bytes += printed->str[i];
      }
    }
  } else {
    bytes += "\x1b[1;1H";
    bytes.append(printed->str, printed->len);
  }
  bytes += "\x1b[0m";
  // `bytes` has its own copy by now; TRUE frees the characters along with the GString.
  g_string_free(printed, TRUE);
  return bytes;
}

void TerminalPresenter::Show(const Framebuffer& frame) {
  int columns = 0, rows = 0;
  // Asked for at each frame, so a resized terminal gets a fitting canvas with the next one.
  ConDevice()->TerminalSize(columns, rows);
  ConDevice()->WriteRaw(Render(frame, columns, rows));
}

void TerminalPresenter::Close() {
  // Resets the attributes, clears the screen, puts the cursor at the top left and shows it.
  std::string bytes = "\x1b[0m\x1b[2J\x1b[H\x1b[?25h";
  // Kitty keeps images apart from the text; they are deleted explicitly.
  if (kind_ == TerminalGraphics::Kitty) bytes = "\x1b_Ga=d\x1b\\" + bytes;
  ConDevice()->WriteRaw(bytes);
  Forget();
}
