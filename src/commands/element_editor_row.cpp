/*
 * Edits coordinates as long double but stores them as float, restoring the screen row when a
 * number is refused. EditVectorRow picks the cell and hands it to ReadStoredReal, which returns
 * only once the number can be stored; the key that ended the entry then moves to another cell or
 * goes back to the caller.
 */
#include <cmath>

#include "commands/element_editor.h"
#include "console/entry.h"
#include "terminal/console.h"

namespace {

// The cells of one screen row, to show again what a refused number was
// written over.
struct RowCells {
  TextCell Cells[ScreenColumns];
};

RowCells TakeRow(int y) {
  RowCells row;
  for (int x = 1; x <= ScreenColumns; ++x) row.Cells[x - 1] = ConScreen().Cell(x, y);
  return row;
}

// Column 80 is left alone: writing there could scroll the screen.
void PutRowBack(const RowCells& row, int y) {
  const TextColours colours = ConColours();
  for (int x = 1; x < ScreenColumns; ++x) {
    const TextCell& cell = row.Cells[x - 1];
    const TextCell& now = ConScreen().Cell(x, y);
    if (now.Char == cell.Char && now.Foreground == cell.Foreground &&
        now.Background == cell.Background) {
      continue;
    }
    ConGotoXY(x, y);
    ConSetColours({cell.Foreground, cell.Background});
    ConWriteChar(cell.Char);
  }
  ConSetColours(colours);
}

}  // namespace

TerminatingKey ReadStoredReal(float& value, int width, int decimals, int x, int y) {
  // Taken once, ahead of the first try, so every refusal brings back the row as it was before any
  // typing.
  const RowCells before = TakeRow(y);
  for (;;) {
    long double typed = value;
    const TerminatingKey key = ReadReal(typed, width, decimals, x, y);
    // A number such as 1e39 exceeds the float range and turns infinite here; value is still
    // untouched, so the next round starts from it.
    const float stored = static_cast<float>(typed);
    if (std::isfinite(stored)) {
      value = stored;
      return key;
    }
    Beep();
    PutRowBack(before, y);
  }
}

void EditVectorRow(Vector3& v, int width, int decimals, int x0, int dx, int y, int& column,
                   TerminatingKey& key) {
  for (;;) {
    float& cell = column == 0 ? v.x : column == 1 ? v.y : v.z;
    key = ReadStoredReal(cell, width, decimals, x0 + column * dx, y);
    if (key.Is(KeyTab)) {
      column = (column + 1) % 3;
    } else if (key.IsExtended(ExtShiftTab)) {
      // Adding 2 modulo 3 is one step back without going negative: z to y, and x round to z.
      column = (column + 2) % 3;
    } else {
      return;
    }
  }
}
