/*
 * Turns the terminal's terminfo entries into one string of ready bytes: tputs hands each byte to
 * CollectByte, which appends it to the string `collecting` points at.
 */
#include "terminal/backend/terminal_capabilities.h"

#include <curses.h>
#include <term.h>

#include <cstring>

namespace {

std::string* collecting = nullptr;
int CollectByte(int ch) {
  collecting->push_back(static_cast<char>(ch));
  return ch;
}
// tigetstr answers null for a missing capability and -1 for a name that is no string capability.
bool Available(const char* cap) { return cap != nullptr && cap != reinterpret_cast<char*>(-1); }

}  // namespace

bool TerminalPlacesCursor() { return Available(tigetstr("cup")); }

std::string ScreenModeEndBytes(int screenRows) {
  std::string bytes;
  collecting = &bytes;
  bool normalScreen = false;
  for (const char* name : {"sgr0", "op", "cnorm", "rmkx", "rmcup"}) {
    char* cap = tigetstr(name);
    if (!Available(cap)) continue;
    tputs(cap, 1, CollectByte);
    if (strcmp(name, "rmcup") == 0) normalScreen = true;
  }
  if (!normalScreen) {  // no second screen: leave the cursor below the picture
    char* cup = tigetstr("cup");
    if (Available(cup)) {
      // Rows count from 0, so 25 rows give row 24.
      tputs(tiparm(cup, screenRows - 1, 0), 1, CollectByte);
    }
    bytes += "\r\n";
  }
  collecting = nullptr;
  return bytes;
}

