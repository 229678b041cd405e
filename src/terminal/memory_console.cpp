/*
 * Plays the part of the user from a script: Type turns text into a queue of key values, and
 * ReadKey takes them from the front. An extended key fills two entries, 0 and its code, so it
 * needs two reads. An empty queue ends in an exception, because no further key could arrive during
 * a wait.
 */
#include "terminal/memory_console.h"

#include <map>

namespace {

// Key names of the script; a value >= 256 stands for the extended code - 256.
const std::map<std::string, int>& KeyNames() {
  static const std::map<std::string, int> names = {
      {"Enter", KeyEnter},          {"Esc", KeyEsc},
      {"Tab", KeyTab},              {"BS", KeyBackspace},
      {"Up", 256 + ExtUp},          {"Down", 256 + ExtDown},
      {"Left", 256 + ExtLeft},      {"Right", 256 + ExtRight},
      {"Home", 256 + ExtHome},      {"End", 256 + ExtEnd},
      {"PgUp", 256 + ExtPgUp},      {"PgDn", 256 + ExtPgDn},
      {"Ins", 256 + ExtIns},        {"Del", 256 + ExtDel},
      {"CtrlLeft", 256 + ExtCtrlLeft}, {"CtrlRight", 256 + ExtCtrlRight},
      {"ShiftTab", 256 + ExtShiftTab}, {"F1", 256 + 59},
      {"F2", 256 + 60},             {"F3", 256 + 61},
      {"F4", 256 + 62},             {"F5", 256 + 63},
      {"F6", 256 + 64},             {"F7", 256 + 65},
      {"F8", 256 + 66},             {"F9", 256 + 67},
      {"F10", 256 + 68},
  };
  return names;
}

}  // namespace

void MemoryConsole::Type(std::string_view script) {
  std::u32string text = DecodeUtf8(script);
  for (size_t i = 0; i < text.size(); ++i) {
    // Tested before key names, so "{{" queues one brace; the extra step skips the second.
    if (text[i] == U'{' && i + 1 < text.size() && text[i + 1] == U'{') {
      keys_.push_back('{');
      ++i;
      continue;
    }
    if (text[i] == U'{') {
      size_t close = text.find(U'}', i);
      // Keys queued before a script error stay in the queue.
      if (close == std::u32string::npos) throw std::invalid_argument("unclosed key name in script");
      std::string name = EncodeUtf8(text.substr(i + 1, close - i - 1));
      auto it = KeyNames().find(name);
      if (it == KeyNames().end()) throw std::invalid_argument("unknown key name {" + name + "}");
      // {Up} is stored as 328 and queues 0, then 72; {Enter} queues just 13.
      if (it->second >= 256) {
        PushExtended(it->second - 256);
      } else {
        keys_.push_back(it->second);
      }
      // The loop's own increment then steps past the closing brace.
      i = close;
      continue;
    }
    keys_.push_back(static_cast<int>(text[i]));
  }
}

int MemoryConsole::ReadKey(const TextScreen& screen) {
  if (keys_.empty()) throw KeyScriptExhausted(screen.Dump());
  int key = keys_.front();
  keys_.pop_front();
  return key;
}

bool MemoryConsole::KeyPressed(const TextScreen&) { return !keys_.empty(); }

void MemoryConsole::Tone(int hertz) {
  toneHertz_ = hertz;
  // Counts each call, even at an unchanged pitch; Silence clears the pitch but leaves this count.
  ++beeps_;
}
