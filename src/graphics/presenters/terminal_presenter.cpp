/*
 * Turns a framebuffer and its texts into terminal escape bytes and keeps a record of what was
 * sent, so that the next frame can be sent as a difference. Open loads chafa, picks the kind of
 * drawing, suspends the console's text and installs a repaint callback; Show then passes the
 * terminal size to Render and writes what it returns. Render settles which texts leave the
 * picture, fits the picture, compares the cell grid with the last one and, except for line art,
 * appends PictureBytes. Forget drops the record, which makes the next frame a whole one. Close
 * undoes Open's terminal state.
 */
#include "graphics/presenters/terminal_presenter.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include "terminal/console.h"
#include "terminal/enlarge_request.h"
#include "graphics/framebuffer_png.h"
#include "graphics/presenters/loaded_libraries.h"
#include "graphics/presenters/tmux_outer.h"

extern char** environ;

namespace {

const std::string DeleteKittyImages = "\x1b_Ga=d\x1b\\";

// Pixel size of one terminal cell, when the terminal tells it.
void CellPixels(int& width, int& height) {
  // These defaults stand when the ioctl fails or the terminal reports zero pixels. Otherwise 1920
  // pixels over 160 columns give a width of 12, with any remainder dropped. The floor of 1 matters
  // because Render divides by the width.
  width = 10;
  height = 20;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_xpixel > 0 && size.ws_ypixel > 0 &&
      size.ws_col > 0 && size.ws_row > 0) {
    width = std::max(1, size.ws_xpixel / size.ws_col);
    height = std::max(1, size.ws_ypixel / size.ws_row);
  }
}

ChafaCanvasMode CanvasModeFor(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::Direct: return CHAFA_CANVAS_MODE_TRUECOLOR;
    case ColourDepth::Indexed256: return CHAFA_CANVAS_MODE_INDEXED_256;
    case ColourDepth::Sixteen: return CHAFA_CANVAS_MODE_INDEXED_16;
    case ColourDepth::Eight: return CHAFA_CANVAS_MODE_INDEXED_8;
    case ColourDepth::None: return CHAFA_CANVAS_MODE_FGBG;
  }
  // Reached only by a value outside the enumeration; the cases above return for each named depth.
  return CHAFA_CANVAS_MODE_INDEXED_16;
}

bool HasKitty(ChafaTermInfo* info) {
  return Chafa().chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1);
}
bool HasSixel(ChafaTermInfo* info) { return Chafa().chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS); }

// The image sequences a terminal of type `name` understands.
TerminalGraphics ImagesOfTerminal(const std::string& name) {
  // Detection gets an environment holding just TERM, so the variables of this process, which
  // inside tmux describe tmux, cannot influence the answer. The array points into `variable`,
  // which must outlive the call.
  std::string variable = "TERM=" + name;
  char* environment[] = {variable.data(), nullptr};
  ChafaTermInfo* info = Chafa().chafa_term_db_detect(Chafa().chafa_term_db_get_default(), environment);
  TerminalGraphics kind = TerminalGraphics::LineArt;
  // Kitty is tested first and so wins when a terminal has both. A terminal with neither, or one
  // chafa returns no entry for, stays with line art.
  if (info && HasKitty(info)) {
    kind = TerminalGraphics::Kitty;
  } else if (info && HasSixel(info)) {
    kind = TerminalGraphics::Sixel;
  }
  if (info) Chafa().chafa_term_info_unref(info);
  return kind;
}

std::string Base64(const std::string& bytes) {
  static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Three bytes fill 24 bits, read back as four 6-bit digits. The cast keeps bytes above 127
    // from sign-extending over the higher bits. A final group short of bytes is padded: the single
    // byte "M" (77) gives digits 19 and 16, so "TQ==".
    uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) group |= static_cast<uint8_t>(bytes[i + 2]);
    text += digits[group >> 18 & 63];
    text += digits[group >> 12 & 63];
    text += i + 1 < bytes.size() ? digits[group >> 6 & 63] : '=';
    text += i + 2 < bytes.size() ? digits[group & 63] : '=';
  }
  return text;
}

// A kitty image of the picture's rows as PNG (a line picture packs to a few
// kilobytes), scaled by the terminal onto the picture's cells; sent in
// pieces of 4096 characters, without answers, the cursor left in place.
std::string KittyPngImage(const Framebuffer& picture, const PictureGeometry& g) {
  std::string payload =
      Base64(EncodeFramebufferRowsPng(picture, g.Source.Top, g.Source.Height));
  // A multiple of 4, so no base64 group is split between pieces. A payload of 5000 characters goes
  // out as 4096 with m=1 and 904 with m=0, the latter ending the image.
  constexpr size_t piece = 4096;
  std::string bytes;
  for (size_t at = 0; at < payload.size(); at += piece) {
    bool more = at + piece < payload.size();
    bytes += "\x1b_G";
    // Only the first piece carries the format and the size in cells; the later ones continue the
    // same image and need just the m key. The image lands at the cursor, so the caller moves it
    // there beforehand.
    if (at == 0)
      bytes += "a=T,f=100,q=2,C=1,c=" + std::to_string(g.Columns) + ",r=" + std::to_string(g.Rows) + ",";
    bytes += more ? "m=1;" : "m=0;";
    bytes += payload.substr(at, piece);
    bytes += "\x1b\\";
  }
  return bytes;
}

// The dot counts are left out because Render makes this comparison only for kinds other than line
// art.
bool SameGeometry(const PictureGeometry& a, const PictureGeometry& b) {
  return a.Source.Left == b.Source.Left && a.Source.Top == b.Source.Top && a.Source.Width == b.Source.Width &&
         a.Source.Height == b.Source.Height && a.Column == b.Column && a.Row == b.Row &&
         a.Columns == b.Columns && a.Rows == b.Rows;
}

}  // namespace

// Both pointers stay null until Open has loaded chafa, so destroying a presenter that was never
// opened makes no call into the library. The terminal entry is kept across Close and reused by the
// next Open.
TerminalPresenter::~TerminalPresenter() {
  ForgetCanvas();
  if (termInfo_) Chafa().chafa_term_info_unref(termInfo_);
}

// The canvas has kind, colour mode and cell size built into its configuration, so Open drops it
// too, not just a change of picture size.
void TerminalPresenter::ForgetCanvas() {
  if (canvas_) Chafa().chafa_canvas_unref(canvas_);
  canvas_ = nullptr;
  canvasColumns_ = canvasRows_ = 0;
}

void TerminalPresenter::Forget() {
  shownValid_ = false;
  sentPicture_.reset();
  sentRows_.clear();
  requestShownFor_ = -1;
}

void TerminalPresenter::ChooseKind() {
  passthrough_ = false;
  kind_ = wanted_;
  TmuxOuterTerminal outer;
  // Line art and symbols are plain text to tmux, so the outer terminal is asked about only when
  // images are possible.
  if (wanted_ != TerminalGraphics::LineArt && wanted_ != TerminalGraphics::Symbols)
    outer = AskTmuxForOuterTerminal();
  if (wanted_ == TerminalGraphics::Detect) {
    if (outer.InsideTmux) {
      // tmux itself shows neither; the terminal outside it may, through tmux.
      kind_ = outer.PassthroughAllowed ? ImagesOfTerminal(outer.TerminalName) : TerminalGraphics::LineArt;
    } else if (HasKitty(termInfo_)) {
      kind_ = TerminalGraphics::Kitty;
    } else if (HasSixel(termInfo_)) {
      kind_ = TerminalGraphics::Sixel;
    } else {
      kind_ = TerminalGraphics::LineArt;
    }
  }
  // Stays false for line art even inside tmux, since `kind_` has been settled by now.
  passthrough_ = outer.InsideTmux && (kind_ == TerminalGraphics::Sixel || kind_ == TerminalGraphics::Kitty);
  if (kind_ == TerminalGraphics::Sixel || kind_ == TerminalGraphics::Kitty) {
    // The image sequences are taken as known even where the terminal's
    // entry (tmux's, or one asked for by name) lacks them.
    ChafaTermInfo* fallback = Chafa().chafa_term_db_get_fallback_info(Chafa().chafa_term_db_get_default());
    Chafa().chafa_term_info_supplement(termInfo_, fallback);
    Chafa().chafa_term_info_unref(fallback);
  }
}

bool TerminalPresenter::Open() {
  problem_.clear();
  if (!ConDevice()) return false;
  std::string missing;
  // Must come before the first use of Chafa() below, ChooseKind included. The message is kept for
  // Problem(); the other failures leave it empty.
  if (!LoadChafa(missing)) {
    problem_ = "No picture can be shown in the terminal: " + missing;
    return false;
  }
  if (!termInfo_) termInfo_ = Chafa().chafa_term_db_detect(Chafa().chafa_term_db_get_default(), environ);
  if (!termInfo_) return false;
  ChooseKind();
  depth_ = DepthForTerminal(ConDevice()->TerminalColours(), std::getenv("COLORTERM"));
  CellPixels(cellWidth_, cellHeight_);
  ForgetCanvas();
  Forget();
  ConDevice()->SuspendText();
  ConDevice()->WriteRaw("\x1b[0m\x1b[?25l\x1b[2J");
  // The callback captures `this`, so Close has to remove it. It forgets first, because the screen
  // no longer holds what was recorded, and measures the cells again before drawing.
  ConDevice()->SetSuspendedRepaint([this] {
    Forget();
    CellPixels(cellWidth_, cellHeight_);
    Show(GraphFramebuffer());
  });
  return true;
}

// Only image sequences pass through here; cursor moves and cell text go out unwrapped, for tmux
// itself to handle.
std::string TerminalPresenter::Wrapped(const std::string& sequence) const {
  return passthrough_ ? TmuxPassthrough(sequence) : sequence;
}

std::string TerminalPresenter::EnlargeRequest(int columns, int rows) {
  // One number stands for the size, 60 x 20 becoming 60020, so repeated frames at an unchanged
  // size send nothing.
  int shownFor = columns * 1000 + rows;
  if (requestShownFor_ == shownFor) return {};
  // Forget also resets `requestShownFor_`, so the new value has to be set after it. Dropping the
  // record makes the first frame that fits again a whole one.
  Forget();
  requestShownFor_ = shownFor;
  std::string bytes = kind_ == TerminalGraphics::Kitty ? Wrapped(DeleteKittyImages) : "";
  bytes += "\x1b[0m\x1b[2J";
  std::vector<std::string> lines = EnlargeRequestLines(columns, rows);
  for (size_t i = 0; i < lines.size() && static_cast<int>(i) < rows; ++i) {
    AppendCursorMove(bytes, 0, static_cast<int>(i));
    bytes += lines[i];
  }
  return bytes;
}

std::string TerminalPresenter::Render(const Framebuffer& frame, const std::vector<DrawnText>& texts, int columns,
                                      int rows) {
  if (columns < ScreenColumns || rows < ScreenRows) return EnlargeRequest(columns, rows);
  bool whole = !shownValid_ || shown_.Columns != columns || shown_.Rows != rows;
  // No size gives -1, so shrinking the terminal again later brings the request back.
  requestShownFor_ = -1;

  // The texts go to rows below the picture unless the picture shows them
  // legibly; a second pass keeps the legible ones in the (now larger) picture.
  bool dots = kind_ == TerminalGraphics::LineArt || kind_ == TerminalGraphics::Symbols;
  long double cellAspect = static_cast<long double>(cellHeight_) / cellWidth_;
  std::vector<size_t> asText(texts.size());
  std::iota(asText.begin(), asText.end(), 0);
  std::vector<PlacedText> placed, inPicture;
  int textRows = 0;
  // A page of text alone (a help page) may take every row.
  const bool onlyTexts = OnlyTexts(frame, texts);
  // At least two thirds of the rows are left to a picture: of 30 rows, texts take at most 10.
  const int maxTextRows = onlyTexts ? rows : rows / 3;
  // In line art, texts that name parts of the picture (ring and axis
  // labels, a scale beside its bars) are written over the picture where
  // they were drawn; the others go to rows below it.
  const std::vector<bool> naming = TextsNamingThePicture(frame, texts);
  const bool overPicture = kind_ == TerminalGraphics::LineArt && !onlyTexts;
  std::vector<size_t> below, within;
  // The first pass treats all texts as terminal text to find the picture's scale. If none is
  // legible at that scale the loop ends there; otherwise the second pass lays out only the small
  // ones, which can free rows for the picture.
  for (int pass = 0; pass < 2; ++pass) {
    below.clear();
    within.clear();
    for (size_t index : asText) (overPicture && naming[index] ? within : below).push_back(index);
    placed = PlaceTexts(texts, below, columns, maxTextRows, textRows);
    // Copied afresh in each pass, since takeOut blanks pixels in the copy and a text found legible
    // must get its pixels back.
    std::memcpy(picture_->Pixels, frame.Pixels, sizeof frame.Pixels);
    int textTop = -1, textBottom = -1, keptTop = -1, keptBottom = -1;
    // Blanks one text's pixels and widens the row range to cover it. An entry is row times
    // GraphicsWidth plus column; with a width of 640, 1285 is row 2, column 5. Taking the range
    // from the first and last entries relies on a non-empty list in row order.
    auto takeOut = [&](size_t index, int& top, int& bottom) {
      const std::vector<uint32_t>& pixels = texts[index].Pixels;
      for (uint32_t pixel : pixels) picture_->Pixels[pixel / GraphicsWidth][pixel % GraphicsWidth] = 0;
      int first = static_cast<int>(pixels.front() / GraphicsWidth), last = static_cast<int>(pixels.back() / GraphicsWidth);
      top = top < 0 ? first : std::min(top, first);
      bottom = std::max(bottom, last);
    };
    // Goes through `placed` rather than `below`: a text that found no free row keeps its pixels
    // and remains visible in the picture.
    for (const PlacedText& p : placed) takeOut(p.Index, textTop, textBottom);
    for (size_t index : within) takeOut(index, keptTop, keptBottom);
    geometry_ = FitPicture(PictureRows(*picture_, textTop, textBottom, keptTop, keptBottom), columns,
                           rows - textRows, GraphPixelAspect(), cellAspect, kind_ == TerminalGraphics::LineArt);
    // How many dots or screen pixels one framebuffer row becomes. With 30 rows of 20-pixel cells
    // for 480 source rows it is 1.25, so a letter 8 high reaches 10 units and is legible; with 120
    // dots for the same rows it is 0.25, and the letter's 2 units make it text.
    long double unitsPerPixel = dots ? static_cast<long double>(geometry_.DotsHigh) / geometry_.Source.Height
                                     : static_cast<long double>(geometry_.Rows) * cellHeight_ / geometry_.Source.Height;
    // Through tmux an image is lost whenever tmux redraws the pane: the texts
    // stay terminal text there.
    std::vector<size_t> small;
    for (size_t index : asText)
      if (passthrough_ || texts[index].Height * unitsPerPixel < LegibleLetterUnits) small.push_back(index);
    if (small.size() == asText.size()) break;
    asText = small;
  }
  // Now that the picture's place is known, each text goes under or beside
  // what it names, on the rows counted above.
  if (!onlyTexts) {
    // The picture was fitted with this many rows set aside, so the second placement is capped at
    // them and cannot run past the bottom of the terminal.
    int reserved = textRows;
    placed = PlaceTexts(texts, below, columns, reserved, textRows, &geometry_, naming);
    inPicture = PlaceInPicture(texts, within, geometry_, columns);
  }
  // An image or symbol picture that moves or changes size leaves the old one
  // behind: everything is sent again.
  if (kind_ != TerminalGraphics::LineArt && sentPicture_ && !SameGeometry(geometry_, sentGeometry_)) whole = true;

  CellGrid next;
  next.Reset(columns, rows);
  // The dots go into the grid before the texts, which then overwrite the cells they share.
  if (kind_ == TerminalGraphics::LineArt) DrawLineArt(*picture_, geometry_, next);
  // A page of texts alone starts at the top.
  int firstTextRow = onlyTexts ? 0 : geometry_.Row + geometry_.Rows;
  for (const PlacedText& p : inPicture) next.Write(p.Column, p.Row, DecodeUtf8(texts[p.Index].Utf8), texts[p.Index].Colour);
  for (const PlacedText& p : placed) {
    if (std::find(asText.begin(), asText.end(), p.Index) == asText.end()) continue;
    const DrawnText& text = texts[p.Index];
    next.Write(p.Column, firstTextRow + p.Row, DecodeUtf8(text.Utf8), text.Colour);
  }

  std::string bytes;
  if (whole && kind_ == TerminalGraphics::Kitty) bytes += Wrapped(DeleteKittyImages);
  // The picture follows the cells, so that cell writes cannot land on top of a picture just drawn.
  bytes += GridChanges(whole ? nullptr : &shown_, next, depth_);
  if (kind_ != TerminalGraphics::LineArt) bytes += PictureBytes(whole);
  shown_ = std::move(next);
  shownValid_ = true;
  return bytes;
}

std::string TerminalPresenter::PictureBytes(bool whole) {
  const PictureGeometry& g = geometry_;
  // `picture_` has the written texts removed, so a frame in which only such a text changed sends
  // cells and no image.
  if (!whole && sentPicture_ && std::memcmp(sentPicture_->Pixels, picture_->Pixels, sizeof picture_->Pixels) == 0)
    return {};
  if (kind_ == TerminalGraphics::Kitty) {
    if (!sentPicture_) sentPicture_ = std::make_unique<Framebuffer>();
    std::memcpy(sentPicture_->Pixels, picture_->Pixels, sizeof picture_->Pixels);
    sentGeometry_ = g;
    // For a whole frame Render has already put the deletion ahead of the cells.
    std::string bytes = whole ? "" : Wrapped(DeleteKittyImages);
    AppendCursorMove(bytes, g.Column, g.Row);
    return bytes + Wrapped(KittyPngImage(*picture_, g));
  }
  if (!canvas_ || g.Columns != canvasColumns_ || g.Rows != canvasRows_) {
    ForgetCanvas();
    ChafaCanvasConfig* config = Chafa().chafa_canvas_config_new();
    Chafa().chafa_canvas_config_set_geometry(config, g.Columns, g.Rows);
    if (kind_ == TerminalGraphics::Symbols) {
      Chafa().chafa_canvas_config_set_canvas_mode(config, CanvasModeFor(depth_));
      ChafaSymbolMap* symbols = Chafa().chafa_symbol_map_new();
      Chafa().chafa_symbol_map_add_by_tags(symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK |
                                                                         CHAFA_SYMBOL_TAG_BORDER |
                                                                         CHAFA_SYMBOL_TAG_SPACE));
      Chafa().chafa_canvas_config_set_symbol_map(config, symbols);
      Chafa().chafa_symbol_map_unref(symbols);
    } else {
      Chafa().chafa_canvas_config_set_cell_geometry(config, cellWidth_, cellHeight_);
      Chafa().chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SIXELS);
    }
    canvas_ = Chafa().chafa_canvas_new(config);
    Chafa().chafa_canvas_config_unref(config);
    canvasColumns_ = g.Columns;
    canvasRows_ = g.Rows;
  }
  const FrameRegion& s = g.Source;
  // Four bytes per pixel, red, green, blue and an opaque alpha, packed without gaps; the stride
  // given to chafa below is therefore the width times 4. The buffer is a member so that its
  // storage is reused between frames.
  rgba_.resize(static_cast<size_t>(s.Width) * s.Height * 4);
  uint8_t* out = rgba_.data();
  for (int y = s.Top; y < s.Top + s.Height; ++y) {
    for (int x = s.Left; x < s.Left + s.Width; ++x) {
      uint32_t rgb = PaletteRgb(picture_->Pixels[y][x]);
      *out++ = static_cast<uint8_t>(rgb >> 16);
      *out++ = static_cast<uint8_t>(rgb >> 8);
      *out++ = static_cast<uint8_t>(rgb);
      *out++ = 0xFF;
    }
  }
  Chafa().chafa_canvas_draw_all_pixels(canvas_, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba_.data(), s.Width, s.Height,
                               s.Width * 4);
  if (!sentPicture_) sentPicture_ = std::make_unique<Framebuffer>();
  std::memcpy(sentPicture_->Pixels, picture_->Pixels, sizeof picture_->Pixels);
  sentGeometry_ = g;
  if (kind_ == TerminalGraphics::Symbols) return SymbolRows(whole);
  GString* printed = Chafa().chafa_canvas_print(canvas_, termInfo_);
  std::string bytes;
  AppendCursorMove(bytes, g.Column, g.Row);
  bytes += Wrapped(std::string(printed->str, printed->len));
  bytes += "\x1b[0m";
  // TRUE frees the characters along with the GString, so they are copied into `bytes` first.
  Chafa().g_string_free(printed, TRUE);
  return bytes;
}

std::string TerminalPresenter::SymbolRows(bool whole) {
  GString* printed = Chafa().chafa_canvas_print(canvas_, termInfo_);
  // Newlines separate the rows, so there is one row before any newline is seen.
  std::vector<std::string> rows(1);
  for (gsize i = 0; i < printed->len; ++i) {
    if (printed->str[i] == '\n') {
      rows.emplace_back();
    } else {
      rows.back() += printed->str[i];
    }
  }
  Chafa().g_string_free(printed, TRUE);
  std::string bytes;
  for (size_t i = 0; i < rows.size(); ++i) {
    // A row is skipped when it equals the one last sent at the same index. This holds only while
    // the picture stays in place, which is why Render asks for a whole frame when the geometry
    // changes.
    if (!whole && i < sentRows_.size() && sentRows_[i] == rows[i]) continue;
    // Each row is placed, and starts from plain attributes, by itself.
    AppendCursorMove(bytes, geometry_.Column, geometry_.Row + static_cast<int>(i));
    bytes += PlainCode(depth_) + rows[i] + "\x1b[0m";
  }
  sentRows_ = std::move(rows);
  return bytes;
}

void TerminalPresenter::Show(const Framebuffer& frame) {
  int columns = 0, rows = 0;
  ConDevice()->TerminalSize(columns, rows);
  // Render records its result as already sent, so the bytes must reach the terminal or later
  // differences would start from a wrong state.
  std::string bytes = Render(frame, GraphShownTexts(), columns, rows);
  if (!bytes.empty()) ConDevice()->WriteRaw(bytes);
}

void TerminalPresenter::Close() {
  // Removed first, so that no repaint can draw over the cleared screen or call a presenter that is
  // gone.
  ConDevice()->SetSuspendedRepaint({});
  std::string bytes = "\x1b[0m\x1b[2J\x1b[H\x1b[?25h";
  // Kitty keeps images apart from the text; they are deleted explicitly.
  if (kind_ == TerminalGraphics::Kitty) bytes = Wrapped(DeleteKittyImages) + bytes;
  ConDevice()->WriteRaw(bytes);
  ForgetCanvas();
  Forget();
}
