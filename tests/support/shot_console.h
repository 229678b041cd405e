// An in-memory console that keeps the screen of every key read, for tests
// that look at a screen the dialog has changed again by the time it returns.
#pragma once

#include <vector>

#include "terminal/memory_console.h"
#include "terminal/text_screen.h"

class ShotConsole : public MemoryConsole {
 public:
  int ReadKey(const TextScreen& screen) override {
    shots.push_back(screen);
    return MemoryConsole::ReadKey(screen);
  }
  std::vector<TextScreen> shots;
};
