/*
 * Turns a framebuffer and its texts into characters and positions on a terminal. PictureRows picks
 * the region of the frame worth showing and FitPicture scales a region to the cells available; the
 * geometry it returns drives DrawLineArt, PictureColumn and PlaceInPicture, so that pixels and
 * labels are rounded alike. Texts are passed as indices into the caller's vector and come back as
 * cells, and one that finds no room is missing from the result. Nothing is kept between calls.
 */
#include "graphics/presenters/terminal_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "terminal/text_screen.h"

namespace {

constexpr int FontColumns = GraphicsWidth / 8;

bool RowLit(const Framebuffer& frame, int y) {
  const uint8_t* row = frame.Pixels[y];
  return std::any_of(row, row + GraphicsWidth, [](uint8_t colour) { return colour != 0; });
}

// The braille dot bits, by dot column and dot row within the cell.
constexpr uint8_t DotBit[DotsAcrossCell][DotsDownCell] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};

}  // namespace

// The scale `unit` is the largest at which both sides fit. For 640 x 480 square pixels in 80 x 24
// cells twice as high as wide it is min(80 / 640, 48 / 480) = 0.1, which gives 64 x 24 cells at
// column 8, row 0.
PictureGeometry FitPicture(FrameRegion source, int columns, int rows, long double pixelAspect,
                           long double cellAspect, bool lineArt) {
  PictureGeometry g;
  g.Source = source;
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  long double width = source.Width, height = source.Height * pixelAspect;
  // Size of one pixel's width, in cell widths.
  long double unit = std::min(columns / width, rows * cellAspect / height);
  if (lineArt) {
    long double dotWidth = 1.0L / DotsAcrossCell, dotHeight = cellAspect / DotsDownCell;
    // Line art is never enlarged: dots smaller than a pixel would leave some dots without any
    // pixel and tear lines apart. Images have no such limit.
    unit = std::min({unit, dotWidth, dotHeight / pixelAspect});
    // The small addition keeps a product such as 95.9999999999 from being cut to 95; the maximum
    // leaves at least one dot of a very flat source.
    g.DotsWide = std::max(1, static_cast<int>(width * unit / dotWidth + 1e-9L));
    g.DotsHigh = std::max(1, static_cast<int>(height * unit / dotHeight + 1e-9L));
    g.Columns = (g.DotsWide + DotsAcrossCell - 1) / DotsAcrossCell;
    g.Rows = (g.DotsHigh + DotsDownCell - 1) / DotsDownCell;
  } else {
    g.Columns = std::max(1, static_cast<int>(width * unit + 1e-9L));
    g.Rows = std::max(1, static_cast<int>(height * unit / cellAspect + 1e-9L));
    g.DotsWide = g.Columns * DotsAcrossCell;
    g.DotsHigh = g.Rows * DotsDownCell;
  }
  g.Column = (columns - g.Columns) / 2;
  g.Row = (rows - g.Rows) / 2;
  return g;
}

// A side is cut only where texts reach beyond the lit rows. With pixels lit in rows 100 to 400 and
// texts from 20 to 430, the region is the 301 rows from 100 on; with texts from 120 to 430 it is
// rows 0 to 400.
FrameRegion PictureRows(const Framebuffer& picture, int textTop, int textBottom, int keptTop, int keptBottom) {
  int top = 0, bottom = GraphicsHeight - 1;
  if (textTop < 0) return FrameRegion();
  int firstLit = 0, lastLit = GraphicsHeight - 1;
  while (firstLit < GraphicsHeight && !RowLit(picture, firstLit)) ++firstLit;
  while (lastLit >= 0 && !RowLit(picture, lastLit)) --lastLit;
  // The kept rows count as lit even when dark. On a wholly dark picture, where the scans end at
  // 480 and -1, they alone set the range.
  if (keptTop >= 0) {
    firstLit = std::min(firstLit, keptTop);
    lastLit = std::max(lastLit, keptBottom);
  }
  if (firstLit == GraphicsHeight) return FrameRegion();
  if (textTop < firstLit) top = firstLit;
  if (textBottom > lastLit) bottom = lastLit;
  return FrameRegion{0, top, GraphicsWidth, bottom - top + 1};
}

// Each lit pixel sets the dot it falls in, so a one-pixel line survives the shrinking, and votes
// for the colour of its cell, which can show only one. Colours index the 16 counters and so must
// be below 16.
void DrawLineArt(const Framebuffer& frame, const PictureGeometry& g, CellGrid& grid) {
  const FrameRegion& s = g.Source;
  std::vector<int> dotColumn(static_cast<size_t>(s.Width));
  for (int x = 0; x < s.Width; ++x) dotColumn[static_cast<size_t>(x)] = x * g.DotsWide / s.Width;
  size_t cells = static_cast<size_t>(g.Columns) * g.Rows;
  std::vector<uint8_t> dots(cells, 0);
  std::vector<std::array<uint16_t, 16>> counts(cells);
  for (int y = 0; y < s.Height; ++y) {
    int dotRow = y * g.DotsHigh / s.Height;
    const uint8_t* pixels = &frame.Pixels[s.Top + y][s.Left];
    size_t rowStart = static_cast<size_t>(dotRow / DotsDownCell) * g.Columns;
    for (int x = 0; x < s.Width; ++x) {
      uint8_t colour = pixels[x];
      if (colour == 0) continue;
      int dot = dotColumn[static_cast<size_t>(x)];
      size_t cell = rowStart + static_cast<size_t>(dot / DotsAcrossCell);
      dots[cell] |= DotBit[dot % DotsAcrossCell][dotRow % DotsDownCell];
      ++counts[cell][colour];
    }
  }
  for (int row = 0; row < g.Rows; ++row) {
    for (int column = 0; column < g.Columns; ++column) {
      size_t cell = static_cast<size_t>(row) * g.Columns + column;
      int c = g.Column + column, r = g.Row + row;
      if (c < 0 || c >= grid.Columns || r < 0 || r >= grid.Rows) continue;
      if (dots[cell] == 0) {
        grid.At(c, r) = TerminalCell();
        continue;
      }
      // Ties go to the brighter colour.
      int best = 1;
      for (int colour = 2; colour < 16; ++colour)
        if (counts[cell][colour] >= counts[cell][best]) best = colour;
      // Braille patterns start at U+2800 and add the dot bits: top left 0x01 and bottom left 0x40
      // give U+2841.
      grid.At(c, r) = TerminalCell{static_cast<char32_t>(0x2800 + dots[cell]), static_cast<uint8_t>(best)};
    }
  }
}

namespace {

// Rows of the framebuffer that hold lit pixels of no text.
std::vector<bool> PictureRowsLit(const Framebuffer& frame, const std::vector<DrawnText>& texts) {
  std::vector<bool> ofText(static_cast<size_t>(GraphicsWidth) * GraphicsHeight, false);
  for (const DrawnText& text : texts)
    for (uint32_t pixel : text.Pixels) ofText[pixel] = true;
  std::vector<bool> lit(GraphicsHeight, false);
  for (int y = 0; y < GraphicsHeight; ++y)
    for (int x = 0; x < GraphicsWidth && !lit[static_cast<size_t>(y)]; ++x)
      lit[static_cast<size_t>(y)] = frame.Pixels[y][x] != 0 && !ofText[static_cast<size_t>(y) * GraphicsWidth + x];
  return lit;
}

// A row of text cells knows the columns its texts' letters take; a text
// may fill the spaces of another.
struct Row {
  // The screen y of the text that opened the row; texts that join later do not move it.
  int Top;
  std::vector<bool> Taken;
  // With `gap`, the cells just before and after the text must be free as
  // well, so that two texts never run into one word.
  bool Free(int column, const std::u32string& text, bool gap = false) const {
    // The caller keeps column + text.size() within the row.
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] != U' ' && Taken[static_cast<size_t>(column) + i]) return false;
    if (!gap || text.empty()) return true;
    const int before = column - 1, after = column + static_cast<int>(text.size());
    return (before < 0 || !Taken[static_cast<size_t>(before)]) &&
           (after >= static_cast<int>(Taken.size()) || !Taken[static_cast<size_t>(after)]);
  }
  // The free place nearest to `column` (nearer to the left on a tie), at
  // most `reach` columns away; -1 when there is none.
  int NearestFree(int column, const std::u32string& text, bool gap = false, int reach = ScreenColumns * 4) const {
    const int last = static_cast<int>(Taken.size()) - static_cast<int>(text.size());
    for (int offset = 0; offset <= last && offset <= reach; ++offset)
      for (int at : {column - offset, column + offset})
        if (at >= 0 && at <= last && Free(at, text, gap)) return at;
    return -1;
  }
  void Take(int column, const std::u32string& text) {
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] != U' ') Taken[static_cast<size_t>(column) + i] = true;
  }
};

}  // namespace

// A wholly dark frame passes too, since no row then holds a lit pixel outside the texts.
bool OnlyTexts(const Framebuffer& frame, const std::vector<DrawnText>& texts) {
  std::vector<bool> lit = PictureRowsLit(frame, texts);
  return std::none_of(lit.begin(), lit.end(), [](bool b) { return b; });
}

std::vector<bool> TextsNamingThePicture(const Framebuffer& frame, const std::vector<DrawnText>& texts) {
  const std::vector<bool> lit = PictureRowsLit(frame, texts);
  std::vector<bool> naming(texts.size(), false);
  for (size_t i = 0; i < texts.size(); ++i) {
    const DrawnText& text = texts[i];
    // A centred text counts in any case; another counts when picture pixels are lit in a row it
    // spans, at whatever x.
    naming[i] = text.Centred;
    for (int y = std::max(0, text.Top); y < std::min(GraphicsHeight, text.Top + text.Height) && !naming[i]; ++y)
      naming[i] = lit[static_cast<size_t>(y)];
  }
  // A line of texts goes together: "MHz" beside the frequencies it names.
  std::vector<size_t> order(texts.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return texts[a].Top < texts[b].Top; });
  for (size_t first = 0; first < order.size();) {
    size_t end = first;
    bool any = false;
    // A line is measured from its first text: of the tops 100, 104 and 109 the first two make one
    // line, and 109 starts the next, as 109 - 100 is 9.
    for (; end < order.size() && texts[order[end]].Top - texts[order[first]].Top < 8; ++end)
      any = any || naming[order[end]];
    for (size_t i = first; i < end; ++i) naming[order[i]] = any;
    first = end;
  }
  return naming;
}

// Points outside the source move to its nearest edge; the source must be at least one pixel wide.
// With 640 pixels on 128 dots and the picture at column 8, x = 320 is dot 64, cell 32, so column
// 40.
int PictureColumn(const PictureGeometry& g, int x) {
  const FrameRegion& s = g.Source;
  x = std::clamp(x - s.Left, 0, s.Width - 1);
  // As DrawLineArt places dots (images have two dots to a cell too), so a
  // label meets the cell of the line it names.
  return g.Column + x * g.DotsWide / s.Width / DotsAcrossCell;
}

// Going from top to bottom, each text tries the newest row if it is close enough, then opens a new
// one, and once `maxRows` is reached takes the first row that is free at its column. The index in
// a result refers to `texts`, not to `chosen`.
std::vector<PlacedText> PlaceTexts(const std::vector<DrawnText>& texts, const std::vector<size_t>& chosen,
                                   int columns, int maxRows, int& rowsUsed, const PictureGeometry* picture,
                                   const std::vector<bool>& followsPicture) {
  std::vector<size_t> order = chosen;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return texts[a].Top != texts[b].Top ? texts[a].Top < texts[b].Top : texts[a].Left < texts[b].Left;
  });
  std::vector<Row> rows;
  std::vector<PlacedText> placed;
  // The 80 font columns are centred on a wider terminal: with 100 columns, a text at pixel 160
  // starts at 10 + 20 = 30.
  const int gridLeft = std::max(0, (columns - FontColumns) / 2);
  auto gridColumn = [&](const DrawnText& text) { return gridLeft + std::max(0, text.Left) / 8; };
  auto pictureColumn = [&](const DrawnText& text, int length) {
    // A centred text of 5 letters starts 2 cells to the left, which puts its middle letter on the
    // anchor's cell.
    return PictureColumn(*picture, text.AnchorX) - (text.Centred ? (length - 1) / 2 : 0);
  };
  for (size_t index : order) {
    const DrawnText& text = texts[index];
    std::u32string letters = DecodeUtf8(text.Utf8);
    // Without this cut, Take would write past the end of the row.
    if (static_cast<int>(letters.size()) > columns) letters.resize(static_cast<size_t>(columns));
    int length = static_cast<int>(letters.size());
    const bool follows = picture && index < followsPicture.size() && followsPicture[index];
    int column = follows ? pictureColumn(text, length) : gridColumn(text);
    column = std::max(0, std::min(column, columns - length));
    int row = -1;
    if (letters.empty()) {
      // A text's box: it goes with the texts and takes no room.
      if (rows.empty()) rows.push_back(Row{text.Top, std::vector<bool>(static_cast<size_t>(columns), false)});
      placed.push_back(PlacedText{index, column, static_cast<int>(rows.size()) - 1});
      continue;
    }
    if (!rows.empty() && text.Top - rows.back().Top < 8) {
      int free = rows.back().NearestFree(column, letters);
      if (free >= 0) {
        column = free;
        row = static_cast<int>(rows.size()) - 1;
      }
    }
    if (row < 0 && static_cast<int>(rows.size()) < maxRows) {
      rows.push_back(Row{text.Top, std::vector<bool>(static_cast<size_t>(columns), false)});
      row = static_cast<int>(rows.size()) - 1;
    }
    for (size_t r = 0; r < rows.size() && row < 0; ++r)
      if (rows[r].Free(column, letters)) row = static_cast<int>(r);
    if (row < 0) continue;
    rows[static_cast<size_t>(row)].Take(column, letters);
    placed.push_back(PlacedText{index, column, row});
  }
  rowsUsed = static_cast<int>(rows.size());
  return placed;
}

// Unlike PlaceTexts, this has a fixed set of rows, those of the picture, and a text aims for the
// one at its vertical middle. Columns are sought over the terminal's whole width, so a label may
// stand beside the picture.
std::vector<PlacedText> PlaceInPicture(const std::vector<DrawnText>& texts, const std::vector<size_t>& chosen,
                                       const PictureGeometry& g, int columns) {
  std::vector<size_t> order = chosen;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return texts[a].Top != texts[b].Top ? texts[a].Top < texts[b].Top : texts[a].Left < texts[b].Left;
  });
  std::vector<Row> rows(static_cast<size_t>(std::max(g.Rows, 1)), Row{0, std::vector<bool>(static_cast<size_t>(columns), false)});
  std::vector<PlacedText> placed;
  const FrameRegion& s = g.Source;
  for (size_t index : order) {
    const DrawnText& text = texts[index];
    std::u32string letters = DecodeUtf8(text.Utf8);
    if (static_cast<int>(letters.size()) > columns) letters.resize(static_cast<size_t>(columns));
    const int length = static_cast<int>(letters.size());
    const int middle = std::clamp(text.Top + text.Height / 2 - s.Top, 0, s.Height - 1);
    // Rounded as the dots are: the middle y = 240 of 480 on 96 dot rows is dot 48, so row 12.
    const int row = std::clamp(middle * g.DotsHigh / s.Height / DotsDownCell, 0, g.Rows - 1);
    int column = PictureColumn(g, text.AnchorX) - (text.Centred ? (length - 1) / 2 : 0);
    column = std::max(0, std::min(column, columns - length));
    // Where its own row is taken there, a row next to it that is free at
    // the text's column serves better than a place far aside.
    int at = -1, shownRow = row;
    // Tries its own row, then one and two rows off, below before above, each at most one column
    // aside and with a free cell on both sides.
    for (int step = 0; step <= 2 && at < 0 && length > 0; ++step)
      for (int r : {row + step, row - step})
        if (at < 0 && r >= 0 && r < g.Rows) {
          at = rows[static_cast<size_t>(r)].NearestFree(column, letters, true, 1);
          shownRow = r;
        }
    if (length > 0 && at < 0) {
      at = rows[static_cast<size_t>(row)].NearestFree(column, letters, true);
      shownRow = row;
    }
    if (length > 0) {
      if (at < 0) continue;
      column = at;
      rows[static_cast<size_t>(shownRow)].Take(column, letters);
    }
    // `column` already counts from the terminal's left edge, while `shownRow` counts from the
    // picture's top and needs g.Row added.
    placed.push_back(PlacedText{index, column, g.Row + shownRow});
  }
  return placed;
}
