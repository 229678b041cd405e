// What the terminal's description says about leaving the screen mode.
#pragma once

#include <string>

// The bytes that end the screen mode (attributes off, cursor shown, normal
// screen back; on a terminal without a second screen, the cursor moved below
// a picture of `screenRows` rows), padding worked out, ready to be written from a
// signal handler. Needs the terminal set up by ncurses.
std::string ScreenModeEndBytes(int screenRows);
// True when the terminal can place its cursor anywhere (a "dumb" terminal
// cannot show a full screen).
bool TerminalPlacesCursor();
