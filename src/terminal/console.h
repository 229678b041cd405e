// The text console: the screen grid plus a device that presents it, reads
// keys, sounds tones and keeps time. The program talks only to the free
// functions below; a device (terminal, or the in-memory one of the tests) is
// installed once at start.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "terminal/text_screen.h"

// Key characters. An extended key is read as 0 followed by its code.
constexpr int KeyBackspace = 8;
constexpr int KeyTab = 9;
constexpr int KeyEnter = 13;
constexpr int KeyEsc = 27;
constexpr int ExtShiftTab = 15;
constexpr int ExtF1 = 59;  // F1..F10 are 59..68
constexpr int ExtHome = 71;
constexpr int ExtUp = 72;
constexpr int ExtPgUp = 73;
constexpr int ExtLeft = 75;
constexpr int ExtRight = 77;
constexpr int ExtEnd = 79;
constexpr int ExtDown = 80;
constexpr int ExtPgDn = 81;
constexpr int ExtIns = 82;
constexpr int ExtDel = 83;
constexpr int ExtCtrlLeft = 115;
constexpr int ExtCtrlRight = 116;

// A second source of keys, such as a graphics window: its keys reach the
// program exactly like terminal keys (an extended key as 0, then its code).
class AuxiliaryKeySource {
 public:
  virtual ~AuxiliaryKeySource() = default;
  // Takes the next waiting key, if any, without blocking.
  virtual bool PollKey(int& key) = 0;
};

class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;
  // Waits for a key; presents the screen first. Ordinary keys are their
  // character (Unicode code point); an extended key gives 0, then its code.
  virtual int ReadKey(const TextScreen& screen) = 0;
  virtual bool KeyPressed(const TextScreen& screen) = 0;
  virtual void Present(const TextScreen& screen) = 0;
  virtual void Tone(int hertz) = 0;
  virtual void Silence() = 0;
  virtual void Delay(int milliseconds) = 0;
  // Time of day in hundredths of a second.
  virtual int64_t Hundredths() = 0;
  // Graphics takes the display: the device stops presenting the text screen
  // until ResumeText, which shows it again exactly as it was.
  virtual void SuspendText() = 0;
  virtual void ResumeText(const TextScreen& screen) = 0;
  // Bytes sent to the terminal as they are (terminal graphics); devices
  // without a terminal ignore them.
  virtual void WriteRaw(std::string_view bytes) = 0;
  // Keys of `source` (not owned; nullptr to stop) are read as well.
  virtual void SetAuxiliaryKeys(AuxiliaryKeySource* source) { (void)source; }
  // Terminal size in cells (for presenters that draw into the terminal).
  virtual void TerminalSize(int& columns, int& rows) {
    columns = ScreenColumns;
    rows = ScreenRows;
  }
  // The colour count of the terminal's description (0: none).
  virtual int TerminalColours() { return 16; }
  // While the text screen is suspended, `repaint` is called at once when the
  // terminal loses what it showed or changes size (a resize, a continue
  // after a stop); an empty function stops it.
  virtual void SetSuspendedRepaint(std::function<void()> repaint) { (void)repaint; }
};

// Installs the device used from now on (not owned). Resets the screen.
void ConInstall(ConsoleDevice* device);
ConsoleDevice* ConDevice();
TextScreen& ConScreen();

void ConWrite(std::string_view utf8);
// A message: words that would run past the right edge go whole onto the
// next row.
void ConWriteWrapped(std::string_view utf8);
void ConWriteChar(char32_t ch);
// In the cells the character takes on a terminal (TextScreen::WriteWideChar).
void ConWriteWideChar(char32_t ch);
void ConNewLine();
void ConGotoXY(int column, int row);
int ConWhereX();
int ConWhereY();
void ConTextColour(int colour);
void ConTextBackground(int colour);
TextColours ConColours();
void ConSetColours(TextColours colours);
void ConClearScreen();
void ConInsertRow();
void ConDeleteRow();
void ConWindow(int left, int top, int right, int bottom);
int ConReadKey();
// `hook` (nullptr: none) runs before every key is read: the moments at which
// the program waits for the user, when what it holds is what the user sees.
void ConOnKeyWait(void (*hook)());
// `hook` (nullptr: none) is asked about every F1 and every "?" read, before
// the caller sees it (`questionMark` tells which). When it returns true it
// has shown the screen's help and the key is gone; ConReadKey then waits for
// the next. An extended key other than F1 still reaches the caller as 0 and
// then its code.
void ConOnHelpKey(bool (*hook)(bool questionMark));
bool ConKeyPressed();
void ConTone(int hertz);
void ConSilence();
void ConDelay(int milliseconds);
int64_t ConHundredths();
// Back to the text screen of start-up after graphics.
void ConTextMode();
void ConPresent();
