/*
 * Keeps a terminal screen as a row-by-row array of characters and turns the step from one grid to
 * the next into escape sequences. GridChanges walks the new grid, gathers differing cells into
 * runs and writes each run as a cursor move followed by colour codes and UTF-8 characters. An
 * empty result means that nothing has to be sent.
 */
#include "graphics/presenters/terminal_cells.h"

namespace {

// Unchanged cells this short between two changes are written again rather
// than skipped: a cursor move costs more.
constexpr int ShortestSkip = 3;

}  // namespace

void CellGrid::Reset(int columns, int rows) {
  Columns = columns;
  Rows = rows;
  Cells.assign(static_cast<size_t>(columns) * rows, TerminalCell());
}

void CellGrid::Write(int column, int row, const std::u32string& text, uint8_t colour) {
  if (row < 0 || row >= Rows) return;
  for (char32_t ch : text) {
    if (column >= Columns) return;
    // Cells left of the grid are passed over but still counted, so the visible rest of the text
    // keeps its place.
    if (column >= 0) At(column, row) = TerminalCell{ch, colour};
    ++column;
  }
}

void AppendCursorMove(std::string& bytes, int column, int row) {
  bytes += "\x1b[";
  bytes += std::to_string(row + 1);
  bytes += ';';
  bytes += std::to_string(column + 1);
  bytes += 'H';
}

void AppendUtf8(std::string& bytes, char32_t ch) {
  if (ch < 0x80) {
    bytes += static_cast<char>(ch);
  } else if (ch < 0x800) {
    bytes += static_cast<char>(0xC0 | ch >> 6);
    bytes += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    // For example, U+2801 becomes E2 A0 81.
    bytes += static_cast<char>(0xE0 | ch >> 12);
    bytes += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
    bytes += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | ch >> 18);
    bytes += static_cast<char>(0x80 | (ch >> 12 & 0x3F));
    bytes += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
    bytes += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

std::string GridChanges(const CellGrid* shown, const CellGrid& next, ColourDepth depth) {
  bool whole = !shown || shown->Columns != next.Columns || shown->Rows != next.Rows;
  std::string bytes;
  // No palette colour, so the first character that is not blank sends its code.
  int colour = -1;
  auto begin = [&] {
    if (!bytes.empty()) return;
    bytes += PlainCode(depth);
    if (whole) bytes += "\x1b[2J";
  };
  if (whole) begin();
  for (int row = 0; row < next.Rows; ++row) {
    auto differs = [&](int column) {
      return whole ? next.At(column, row).Char != U' ' : !(shown->At(column, row) == next.At(column, row));
    };
    int column = 0;
    while (column < next.Columns) {
      if (!differs(column)) {
        ++column;
        continue;
      }
      // A run of changes, bridging short stretches of unchanged cells.
      int last = column;
      // Changes at columns 2 and 5 join into one run, those at 2 and 6 do not: at most two
      // unchanged cells are written again between changes.
      for (int probe = column + 1; probe < next.Columns && probe - last <= ShortestSkip; ++probe)
        if (differs(probe)) last = probe;
      begin();
      AppendCursorMove(bytes, column, row);
      for (int c = column; c <= last; ++c) {
        const TerminalCell& cell = next.At(c, row);
        // A blank shows no foreground, so it neither sends a colour nor alters the tracked one.
        if (cell.Char != U' ' && cell.Colour != colour) {
          colour = cell.Colour;
          bytes += ColourCode(colour, depth);
        }
        AppendUtf8(bytes, cell.Char);
      }
      column = last + 1;
    }
  }
  if (!bytes.empty()) bytes += "\x1b[0m";
  return bytes;
}
