// Opening the graphics screen and its proportions.
#pragma once

#include <string>

inline const std::string GraphicsFailureMessage = "# Graphics initialization failure!";
inline const std::string LostDisplayMessage =
    "# The window's display was lost; views now show in the terminal.  Press a key.";

// The failure line, and on a second line why, when the presenter said.
std::string GraphicsFailureText();

// Width over height of what the screen shows, times 0.826: the factor that
// keeps the model's proportions on screen; set by every successful open.
extern long double ScreenAspect;

// Opens graphics with the presenter this run uses (window when a display can
// be reached, else the terminal, or as chosen on the command line); false
// when neither can show graphics.
bool OpenGraphics();
// At start-up: back to the text screen and the failure line; the caller
// ends the program.
void ShowGraphicsFailureAtStartUp();
// Once a model may be in memory: the failure line on the text screen, a beep
// and a pause; the caller returns to the menu.
void ReportGraphicsFailure();
// Once graphics has closed: what went wrong unseen while it was up, on row
// 24 with a beep, until a key: a window whose display went away, damaged
// font files of the driver directory (each once in a run).
void ReportGraphicsTroubles();
