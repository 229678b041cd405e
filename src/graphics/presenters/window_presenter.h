// The framebuffer in a window of its own, scaled by a whole factor; keys
// typed into the window reach the program like terminal keys.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "terminal/console.h"
#include "graphics/graphics_presenter.h"

// The program's keys for one key pressed in the window (printable
// characters arrive as text instead); returns how many were put in `keys`.
int KeysForWindowKey(SDL_Keycode key, uint16_t modifiers, int keys[2]);

class WindowPresenter : public GraphicsPresenter, public AuxiliaryKeySource {
 public:
  // Opens only where a window is really shown: on the X or Wayland display
  // the environment names, never on a video driver without a screen.
  bool Open() override;
  void Show(const Framebuffer& frame) override;
  void Close() override;
  // Once the display is lost the window gives one Esc, so that whatever
  // waits for a key goes on, and never opens again in this run.
  bool PollKey(int& key) override;
  bool DisplayLost() const override { return lost_; }
  // Why the last Open failed, as a sentence.
  const std::string& Problem() const { return problem_; }

  int Scale() const { return scale_; }
  // The window's pixels as last presented (0xRRGGBB), for checking the window.
  bool ReadBack(std::vector<uint32_t>& pixels, int& width, int& height);

 private:
  void Pump();
  void Render();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int scale_ = 1;
  bool lost_ = false;
  bool lostEscGiven_ = false;
  std::string problem_;
  std::vector<uint32_t> rgb_;
  std::deque<int> keys_;
};
