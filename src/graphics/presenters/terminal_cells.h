// The terminal as a grid of coloured characters, and the bytes that bring
// the terminal from one grid to the next: only the cells that differ.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/presenters/terminal_colours.h"

struct TerminalCell {
  char32_t Char = U' ';
  uint8_t Colour = 7;  // palette colour; a blank cell has none
  bool operator==(const TerminalCell& other) const {
    return Char == other.Char && (Char == U' ' || Colour == other.Colour);
  }
};

struct CellGrid {
  int Columns = 0, Rows = 0;
  std::vector<TerminalCell> Cells;

  void Reset(int columns, int rows);
  // Column and row from 0.
  TerminalCell& At(int column, int row) { return Cells[static_cast<size_t>(row) * Columns + column]; }
  const TerminalCell& At(int column, int row) const {
    return Cells[static_cast<size_t>(row) * Columns + column];
  }
  // Writes `text` from (column, row) on, cut at the grid's edge.
  void Write(int column, int row, const std::u32string& text, uint8_t colour);
};

// The bytes that turn `shown` into `next` on the terminal; with `shown`
// nullptr or of another size, the terminal is cleared and all of `next` is
// written. Nothing when the two are the same.
std::string GridChanges(const CellGrid* shown, const CellGrid& next, ColourDepth depth);
// Appends the bytes that place the cursor at (column, row), from 0.
void AppendCursorMove(std::string& bytes, int column, int row);
// Appends a character as UTF-8.
void AppendUtf8(std::string& bytes, char32_t ch);
