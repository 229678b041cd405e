/*
 * Edits three float cells in place, looping until a key other than Tab or Shift+Tab ends an entry.
 */
#include "console/entry.h"
#include "model/element_editor.h"

void EditVectorRow(Vector3& v, int width, int decimals, int x0, int dx, int y, int& column,
                   TerminatingKey& key) {
  for (;;) {
    float& cell = column == 0 ? v.x : column == 1 ? v.y : v.z;
    long double value = cell;
    key = ReadReal(value, width, decimals, x0 + column * dx, y);
    cell = static_cast<float>(value);
    if (key.Is(KeyTab)) {
      column = (column + 1) % 3;
    } else if (key.IsExtended(ExtShiftTab)) {
      // Adding 2 modulo 3 steps back without going negative: 0 becomes 2.
      column = (column + 2) % 3;
    } else {
      return;
    }
  }
}
