/*
 * Computes where a picture and its texts go on a terminal of a given size, and draws the picture
 * in braille cells. PictureRows trims blank text bands off the framebuffer, FitPicture scales what
 * remains into cells, and DrawLineArt draws it into a CellGrid at that geometry. PlaceTexts
 * separately assigns texts to rows that the caller puts on the grid. No state is kept between
 * calls.
 */
#include "platform/presenters/terminal_picture.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/text_screen.h"

namespace {

constexpr int FontColumns = GraphicsWidth / 8;

bool RowLit(const Framebuffer& frame, int y) {
  const uint8_t* row = frame.Pixels[y];
  return std::any_of(row, row + GraphicsWidth, [](uint8_t colour) { return colour != 0; });
}

// The braille dot bits, by dot column and dot row within the cell.
constexpr uint8_t DotBit[DotsAcrossCell][DotsDownCell] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};

}  // namespace

PictureGeometry FitPicture(FrameRegion source, int columns, int rows, long double pixelAspect,
                           long double cellAspect, bool lineArt) {
  PictureGeometry g;
  g.Source = source;
  // The caller may have given rows away to texts; at least one cell keeps the scale above zero.
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  // Height is counted in pixel widths, so one factor scales both directions. For 640 x 480 square
  // pixels on 80 x 24 cells of aspect 2, the factor is min(80 / 640, 48 / 480) = 0.1, which gives
  // 64 columns and 24 rows.
  long double width = source.Width, height = source.Height * pixelAspect;
  // Size of one pixel's width, in cell widths.
  long double unit = std::min(columns / width, rows * cellAspect / height);
  if (lineArt) {
    long double dotWidth = 1.0L / DotsAcrossCell, dotHeight = cellAspect / DotsDownCell;
    // At dotWidth one pixel is exactly one dot wide. A larger factor would give more dots than
    // pixels, and DrawLineArt would leave unlit gaps between them.
    unit = std::min({unit, dotWidth, dotHeight / pixelAspect});
    // The tiny addition keeps a product that rounding left just under a whole number, such as
    // 23.9999999999, from being cut to 23.
    g.DotsWide = std::max(1, static_cast<int>(width * unit / dotWidth + 1e-9L));
    g.DotsHigh = std::max(1, static_cast<int>(height * unit / dotHeight + 1e-9L));
    // Rounds up, as a partly used cell still takes a whole one: 5 dots need 3 columns.
    g.Columns = (g.DotsWide + DotsAcrossCell - 1) / DotsAcrossCell;
    g.Rows = (g.DotsHigh + DotsDownCell - 1) / DotsDownCell;
  } else {
    g.Columns = std::max(1, static_cast<int>(width * unit + 1e-9L));
    g.Rows = std::max(1, static_cast<int>(height * unit / cellAspect + 1e-9L));
    g.DotsWide = g.Columns * DotsAcrossCell;
    g.DotsHigh = g.Rows * DotsDownCell;
  }
  // An odd leftover cell ends up on the right, or below for the rows.
  g.Column = (columns - g.Columns) / 2;
  g.Row = (rows - g.Rows) / 2;
  return g;
}

FrameRegion PictureRows(const Framebuffer& picture, int textTop, int textBottom) {
  int top = 0, bottom = GraphicsHeight - 1;
  if (textTop < 0) return FrameRegion();
  int firstLit = 0, lastLit = GraphicsHeight - 1;
  while (firstLit < GraphicsHeight && !RowLit(picture, firstLit)) ++firstLit;
  // A blank picture shows the whole frame. This return also guarantees the search from the bottom
  // a lit row to stop at.
  if (firstLit == GraphicsHeight) return FrameRegion();
  while (!RowLit(picture, lastLit)) --lastLit;
  // A blank band is cut only if text was taken from it; a margin that was empty from the start
  // stays. With text in rows 0 to 7 and the first lit row at 20, the picture starts at row 20.
  if (textTop < firstLit) top = firstLit;
  if (textBottom > lastLit) bottom = lastLit;
  return FrameRegion{0, top, GraphicsWidth, bottom - top + 1};
}

void DrawLineArt(const Framebuffer& frame, const PictureGeometry& g, CellGrid& grid) {
  const FrameRegion& s = g.Source;
  std::vector<int> dotColumn(static_cast<size_t>(s.Width));
  // Scales by integer division, so neighbouring pixels share a dot: 640 pixels on 160 dots put
  // pixels 0 to 3 on dot 0 and pixel 639 on dot 159.
  for (int x = 0; x < s.Width; ++x) dotColumn[static_cast<size_t>(x)] = x * g.DotsWide / s.Width;
  size_t cells = static_cast<size_t>(g.Columns) * g.Rows;
  std::vector<uint8_t> dots(cells, 0);
  // One counter per palette colour in each cell, so the framebuffer's pixels must lie in 0 to 15.
  std::vector<std::array<uint16_t, 16>> counts(cells);
  for (int y = 0; y < s.Height; ++y) {
    int dotRow = y * g.DotsHigh / s.Height;
    const uint8_t* pixels = &frame.Pixels[s.Top + y][s.Left];
    size_t rowStart = static_cast<size_t>(dotRow / DotsDownCell) * g.Columns;
    for (int x = 0; x < s.Width; ++x) {
      uint8_t colour = pixels[x];
      // Background pixels neither light a dot nor count towards the cell's colour.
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
      // U+2800 is the empty braille pattern and its low eight bits are the dots: the two top dots,
      // 0x01 and 0x08, give U+2809.
      grid.At(c, r) = TerminalCell{static_cast<char32_t>(0x2800 + dots[cell]), static_cast<uint8_t>(best)};
    }
  }
}

std::vector<PlacedText> PlaceTexts(const std::vector<DrawnText>& texts, const std::vector<size_t>& chosen,
                                   int columns, int maxRows, int& rowsUsed) {
  std::vector<size_t> order = chosen;
  // The order decides which texts share a row and which get one while rows last; texts at the same
  // position keep the order of `chosen`.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return texts[a].Top != texts[b].Top ? texts[a].Top < texts[b].Top : texts[a].Left < texts[b].Left;
  });
  // A row knows the columns its texts' letters take; a text may fill the
  // spaces of another.
  struct Row {
    int Top;
    std::vector<bool> Taken;
    bool Free(int column, const std::u32string& text) const {
      for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != U' ' && Taken[static_cast<size_t>(column) + i]) return false;
      return true;
    }
    void Take(int column, const std::u32string& text) {
      for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != U' ') Taken[static_cast<size_t>(column) + i] = true;
    }
  };
  std::vector<Row> rows;
  std::vector<PlacedText> placed;
  int gridLeft = std::max(0, (columns - FontColumns) / 2);
  for (size_t index : order) {
    const DrawnText& text = texts[index];
    std::u32string letters = DecodeUtf8(text.Utf8);
    if (static_cast<int>(letters.size()) > columns) letters.resize(static_cast<size_t>(columns));
    int length = static_cast<int>(letters.size());
    int column = gridLeft + std::max(0, text.Left) / 8;
    // Moves a text that would run over the right edge to the left. Its length was cut to `columns`
    // above, so indexing Taken stays in range.
    column = std::max(0, std::min(column, columns - length));
    int row = -1;
    // Top is that of the row's first text: after one at 100, a text at 107 may join the row, but
    // one at 108 starts another.
    if (!rows.empty() && text.Top - rows.back().Top < 8 && rows.back().Free(column, letters)) {
      row = static_cast<int>(rows.size()) - 1;
    } else if (static_cast<int>(rows.size()) < maxRows) {
      rows.push_back(Row{text.Top, std::vector<bool>(static_cast<size_t>(columns), false)});
      row = static_cast<int>(rows.size()) - 1;
    } else {
      // With no new row to be had, a free place in an earlier row will do, even though the text
      // then leaves its own line.
      for (size_t r = 0; r < rows.size() && row < 0; ++r)
        if (rows[r].Free(column, letters)) row = static_cast<int>(r);
    }
    // A text without room is missing from the result, which lets the caller leave it in the
    // picture.
    if (row < 0) continue;
    rows[static_cast<size_t>(row)].Take(column, letters);
    placed.push_back(PlacedText{index, column, row});
  }
  rowsUsed = static_cast<int>(rows.size());
  return placed;
}
