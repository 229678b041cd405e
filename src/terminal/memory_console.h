// The in-memory console device of the tests: keys come from a script, time
// is virtual (delays and tones take no real time), nothing is presented.
#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>

#include "terminal/console.h"

// Thrown when the program wants a key and the script has run dry; carries
// the screen so the failing test can print it.
struct KeyScriptExhausted : std::runtime_error {
  explicit KeyScriptExhausted(const std::string& screen)
      : std::runtime_error("key script ran dry; screen:\n" + screen) {}
};

class MemoryConsole : public ConsoleDevice {
 public:
  // Script syntax: plain characters (UTF-8) are typed as they are; names in
  // braces are keys: {Enter} {Esc} {Tab} {BS} {Up} {Down} {Left} {Right}
  // {Home} {End} {PgUp} {PgDn} {Ins} {Del} {CtrlLeft} {CtrlRight}
  // {ShiftTab} {F1}..{F10}; {{ types a brace.
  void Type(std::string_view script);
  void PushKey(int key) { keys_.push_back(key); }
  void PushExtended(int code) {
    keys_.push_back(0);
    keys_.push_back(code);
  }
  size_t KeysLeft() const { return keys_.size(); }
  void ClearKeys() { keys_.clear(); }

  int ReadKey(const TextScreen& screen) override;
  bool KeyPressed(const TextScreen& screen) override;
  void Present(const TextScreen&) override { ++presents_; }
  void Tone(int hertz) override;
  void Silence() override { toneHertz_ = 0; }
  void Delay(int milliseconds) override { virtualMs_ += milliseconds; }
  int64_t Hundredths() override { return virtualMs_ / 10; }
  void SuspendText() override { ++suspends_; }
  void ResumeText(const TextScreen&) override { ++resumes_; }
  void WriteRaw(std::string_view bytes) override { raw_.append(bytes); }
  int TerminalColours() override { return colours_; }
  void SetTerminalColours(int colours) { colours_ = colours; }

  int Beeps() const { return beeps_; }
  void ResetBeeps() { beeps_ = 0; }
  int64_t VirtualMilliseconds() const { return virtualMs_; }
  int Suspends() const { return suspends_; }
  int Resumes() const { return resumes_; }
  const std::string& Raw() const { return raw_; }

 private:
  std::deque<int> keys_;
  int beeps_ = 0;
  int toneHertz_ = 0;
  int64_t virtualMs_ = 0;
  int presents_ = 0;
  int suspends_ = 0;
  int resumes_ = 0;
  std::string raw_;
  int colours_ = 16;
};
