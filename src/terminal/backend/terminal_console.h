// The console device of the real terminal, on ncurses: presents the text
// screen grid at the top left of the terminal, reads and decodes the keys,
// rings the bell and keeps real time.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "terminal/console.h"

struct screen;  // ncurses' SCREEN

class TerminalConsole : public ConsoleDevice {
 public:
  TerminalConsole() = default;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;
  ~TerminalConsole() override { Close(); }

  // Takes over the terminal; false, with the reason, when there is none.
  bool Open(std::string& error);
  // Gives the terminal back as it was found; safe to call more than once.
  void Close();

  int ReadKey(const TextScreen& screen) override;
  bool KeyPressed(const TextScreen& screen) override;
  void Present(const TextScreen& screen) override;
  void Tone(int hertz) override;
  void Silence() override {}
  void Delay(int milliseconds) override;
  int64_t Hundredths() override;
  void SuspendText() override;
  void ResumeText(const TextScreen& screen) override;
  void WriteRaw(std::string_view bytes) override;
  void SetAuxiliaryKeys(AuxiliaryKeySource* source) override { auxiliary_ = source; }
  void TerminalSize(int& columns, int& rows) override;
  int TerminalColours() override;
  void SetSuspendedRepaint(std::function<void()> repaint) override { repaint_ = std::move(repaint); }

 private:
  enum class ColourDepth { None, Eight, Sixteen };

  void SetUpColours();
  void DrawRun(const TextScreen& screen, int row, int first, int last);
  void ShowEnlargeRequest();
  bool TooSmall() const;
  // True when the size changed.
  bool TakeResize();
  // Waits up to `timeoutMs` for terminal bytes, then decodes what is whole.
  void PumpInput(int timeoutMs);
  void PollAuxiliary();
  int WaitTimeout() const;
  // Keys wait while the terminal is too small for the text screen or for a
  // picture in the terminal (both ask for a larger terminal meanwhile).
  bool KeysHeldBack() const { return TooSmall(); }

  struct screen* curses_ = nullptr;
  ColourDepth depth_ = ColourDepth::None;
  bool suspended_ = false;
  bool repaintAll_ = true;
  int requestShownFor_ = -1;  // columns * 1000 + rows of the enlarge request on show
  TextScreen presented_;
  const TextScreen* screen_ = nullptr;  // the grid last handed in, for Delay
  std::string pendingBytes_;
  int64_t lastByteMs_ = 0;
  std::deque<int> keys_;  // whole keys only: an extended key is 0 and its code
  bool extendedCodeNext_ = false;
  AuxiliaryKeySource* auxiliary_ = nullptr;
  std::function<void()> repaint_;
};
