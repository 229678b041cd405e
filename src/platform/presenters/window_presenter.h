// The framebuffer in a window of its own, scaled by a whole factor; keys
// typed into the window reach the program like terminal keys.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/console.h"
#include "platform/graphics_presenter.h"

// The program's keys for one key pressed in the window (printable
// characters arrive as text instead); returns how many were put in `keys`.
int KeysForWindowKey(SDL_Keycode key, uint16_t modifiers, int keys[2]);

class WindowPresenter : public GraphicsPresenter, public AuxiliaryKeySource {
 public:
  // True when a display can be reached at all.
  static bool DisplayReachable();

  bool Open() override;
  void Show(const Framebuffer& frame) override;
  void Close() override;
  bool PollKey(int& key) override;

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
  std::vector<uint32_t> rgb_;
  std::deque<int> keys_;
};
