// An in-memory console that keeps the screen of every key read, and whose
// keys may arrive in batches: the next batch is typed
// only when the program wants a key and the current one is used up, so keys
// of a later screen are not "typed ahead" (and not discarded by a command
// that empties the keyboard buffer before it returns).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "terminal/memory_console.h"

class PacedConsole : public MemoryConsole {
 public:
  void TypeLater(const std::string& script) { later_.push_back(script); }
  int ReadKey(const TextScreen& screen) override {
    screensAtKeys.push_back(screen.Dump());
    while (KeysLeft() == 0 && !later_.empty()) {
      Type(later_.front());
      later_.pop_front();
    }
    return MemoryConsole::ReadKey(screen);
  }
  size_t BatchesLeft() const { return later_.size(); }
  // Whether `text` stood on the screen when a key was read.
  bool Showed(const std::string& text) const {
    for (const std::string& screen : screensAtKeys) {
      if (screen.find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::vector<std::string> screensAtKeys;

 private:
  std::deque<std::string> later_;
};
