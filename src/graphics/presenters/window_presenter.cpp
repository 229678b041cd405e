/*
 * Shows the framebuffer in an SDL window and turns that window's events into the program's key
 * codes. Open builds video, window, renderer and texture in that order; Show converts a frame's
 * colour indexes to pixels, uploads and draws them, then pumps events; Pump queues keys, which
 * PollKey hands out one at a time. The display watcher gets the address of lost_, and once that
 * flag is set, drawing, pumping and SDL teardown stop. SDL is called through Sdl(), so LoadSdl has
 * to succeed first.
 */
#include "graphics/presenters/window_presenter.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/presenters/display_connection.h"
#include "graphics/presenters/loaded_libraries.h"
#include "terminal/text_screen.h"

namespace {

// With NumLock off the keypad is a second set of cursor keys, as on the
// terminal; with it on its digits arrive as text.
SDL_Keycode KeypadAsCursorKey(SDL_Keycode key, uint16_t modifiers) {
  if (modifiers & KMOD_NUM) return key;
  switch (key) {
    case SDLK_KP_8: return SDLK_UP;
    case SDLK_KP_2: return SDLK_DOWN;
    case SDLK_KP_4: return SDLK_LEFT;
    case SDLK_KP_6: return SDLK_RIGHT;
    case SDLK_KP_7: return SDLK_HOME;
    case SDLK_KP_1: return SDLK_END;
    case SDLK_KP_9: return SDLK_PAGEUP;
    case SDLK_KP_3: return SDLK_PAGEDOWN;
    case SDLK_KP_0: return SDLK_INSERT;
    case SDLK_KP_PERIOD: return SDLK_DELETE;
    default: return key;
  }
}

}  // namespace

// An extended key becomes two entries, 0 and then its code: Up stores 0, ExtUp and returns 2,
// while Enter stores one entry and returns 1. A printable key such as a letter returns 0 here,
// because it also arrives as SDL_TEXTINPUT and would otherwise be queued twice.
int KeysForWindowKey(SDL_Keycode key, uint16_t modifiers, int keys[2]) {
  key = KeypadAsCursorKey(key, modifiers);
  bool shift = modifiers & KMOD_SHIFT, control = modifiers & KMOD_CTRL;
  auto extended = [&](int code) {
    keys[0] = 0;
    keys[1] = code;
    return 2;
  };
  auto plain = [&](int character) {
    keys[0] = character;
    return 1;
  };
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return plain(KeyEnter);
    case SDLK_ESCAPE: return plain(KeyEsc);
    case SDLK_BACKSPACE: return plain(KeyBackspace);
    case SDLK_TAB: return shift ? extended(ExtShiftTab) : plain(KeyTab);
    case SDLK_UP: return extended(ExtUp);
    case SDLK_DOWN: return extended(ExtDown);
    case SDLK_LEFT: return extended(control ? ExtCtrlLeft : ExtLeft);
    case SDLK_RIGHT: return extended(control ? ExtCtrlRight : ExtRight);
    case SDLK_HOME: return extended(ExtHome);
    case SDLK_END: return extended(ExtEnd);
    case SDLK_PAGEUP: return extended(ExtPgUp);
    case SDLK_PAGEDOWN: return extended(ExtPgDn);
    case SDLK_INSERT: return extended(ExtIns);
    case SDLK_DELETE: return extended(ExtDel);
    default: break;
  }
  // The function keys F1 to F10 have consecutive SDL codes, so F3 gives ExtF1 + 2; F11 and F12
  // fall outside and give 0.
  if (key >= SDLK_F1 && key <= SDLK_F10) return extended(ExtF1 + static_cast<int>(key - SDLK_F1));
  return 0;
}

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The video drivers that show a window on the display the environment
// names; without this the library falls back on drivers without a screen.
std::string WindowDrivers() {
  std::string drivers;
  if (!Variable("DISPLAY").empty()) drivers = "x11";
  // With both variables set the list is "x11,wayland", which SDL tries from left to right.
  if (!Variable("WAYLAND_DISPLAY").empty()) drivers += drivers.empty() ? "wayland" : ",wayland";
  return drivers;
}

bool ShowsWindows(const char* driver) {
  return driver && std::string(driver) != "offscreen" && std::string(driver) != "dummy";
}

std::string DisplayName() {
  std::string name = Variable("DISPLAY");
  return name.empty() ? Variable("WAYLAND_DISPLAY") : name;
}

}  // namespace

bool WindowPresenter::Open() {
  problem_.clear();
  // Nothing in this class clears lost_, so this refusal is permanent for the object.
  if (lost_) {
    problem_ = "The window's display was lost.";
    return false;
  }
  const std::string drivers = WindowDrivers();
  if (drivers.empty()) {
    problem_ = "No window can be shown: neither DISPLAY nor WAYLAND_DISPLAY names a display.";
    return false;
  }
  std::string missing;
  if (!LoadSdl(missing)) {
    problem_ = "No window can be shown: " + missing;
    return false;
  }
  // The hint has to be set before the video subsystem starts, since the driver is chosen then.
  Sdl().SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  if (Sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    problem_ = "No window can be shown: the display \"" + DisplayName() + "\" cannot be reached.";
    return false;
  }
  // Success of the init alone does not prove that a window can be seen, so the chosen driver is
  // checked and the init undone if it has no screen.
  if (!ShowsWindows(Sdl().SDL_GetCurrentVideoDriver())) {
    Sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
    problem_ = "No window can be shown: the display \"" + DisplayName() + "\" cannot be reached.";
    return false;
  }
  SDL_Rect usable;
  scale_ = 1;
  // Integer division gives the whole factor and the tighter direction decides: were the picture
  // 640 by 350, a usable area of 1920 by 1040 would give min(3, 2) = 2. The factor stays 1 on a
  // smaller screen or when the bounds cannot be read.
  if (Sdl().SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    // Room is left for the window's title bar.
    scale_ = std::max(1, std::min(usable.w / GraphicsWidth, (usable.h - 40) / GraphicsHeight));
  }
  window_ = Sdl().SDL_CreateWindow("KORVANEX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             GraphicsWidth * scale_, GraphicsHeight * scale_, SDL_WINDOW_SHOWN);
  // Each step runs only if the one before it succeeded, so a null texture_ afterwards stands for a
  // failure of any of the three.
  if (window_) renderer_ = Sdl().SDL_CreateRenderer(window_, -1, 0);
  if (renderer_)
    texture_ = Sdl().SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 GraphicsWidth, GraphicsHeight);
  if (!texture_) {
    // The error text is taken before Close, whose own SDL calls could replace it.
    problem_ = "No window can be shown on the display \"" + DisplayName() + "\": " + Sdl().SDL_GetError();
    Close();
    return false;
  }
  WatchDisplayConnection(window_, &lost_);
  // This size also sets how many pixels Show converts for each frame.
  rgb_.assign(static_cast<size_t>(GraphicsWidth) * GraphicsHeight, 0xFF000000u);
  keys_.clear();
  Sdl().SDL_StartTextInput();
  Sdl().SDL_RaiseWindow(window_);
  // The console holds a plain pointer to this object from here on; Close takes it back by passing
  // nullptr.
  if (ConDevice()) ConDevice()->SetAuxiliaryKeys(this);
  Render();
  return true;
}

void WindowPresenter::Show(const Framebuffer& frame) {
  if (!texture_ || lost_) return;
  uint32_t palette[16];
  for (int colour = 0; colour < 16; ++colour) palette[colour] = 0xFF000000u | PaletteRgb(colour);
  const uint8_t* source = &frame.Pixels[0][0];
  // The mask keeps the index inside the 16 palette entries: a byte of 0x1F uses entry 15.
  for (size_t i = 0; i < rgb_.size(); ++i) rgb_[i] = palette[source[i] & 15];
  // The last argument is the length of a row in bytes, at four bytes per ARGB pixel.
  Sdl().SDL_UpdateTexture(texture_, nullptr, rgb_.data(), GraphicsWidth * 4);
  Render();
  // Events are handled with each frame too, so the window keeps responding while nobody asks for
  // keys.
  Pump();
}

void WindowPresenter::Render() {
  if (lost_) return;
  Sdl().SDL_RenderClear(renderer_);
  Sdl().SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  Sdl().SDL_RenderPresent(renderer_);
}

void WindowPresenter::Close() {
  if (ConDevice()) ConDevice()->SetAuxiliaryKeys(nullptr);
  // With its display gone the window is only forgotten: taking it down
  // would talk to the server that is no longer there, and wait for it.
  if (!lost_) {
    if (window_) Sdl().SDL_StopTextInput();
    // Children go before their owners: the texture belongs to the renderer, and the renderer to
    // the window.
    if (texture_) Sdl().SDL_DestroyTexture(texture_);
    if (renderer_) Sdl().SDL_DestroyRenderer(renderer_);
    if (window_) Sdl().SDL_DestroyWindow(window_);
  }
  // The null pointers make later calls of Show, PollKey and ReadBack return at once.
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  keys_.clear();
  if (!lost_) Sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowPresenter::Pump() {
  SDL_Event event;
  // The flag is tested again before each event, so the loop stops as soon as the display is lost.
  while (!lost_ && Sdl().SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_KEYDOWN: {
        int keys[2];
        int count = KeysForWindowKey(event.key.keysym.sym, event.key.keysym.mod, keys);
        keys_.insert(keys_.end(), keys, keys + count);
        break;
      }
      case SDL_TEXTINPUT:
        // One text event can carry several characters; each code point becomes one key.
        for (char32_t ch : DecodeUtf8(event.text.text)) keys_.push_back(static_cast<int>(ch));
        break;
      case SDL_QUIT:
        // Closing the window leaves the picture, as Esc does.
        keys_.push_back(KeyEsc);
        break;
      case SDL_WINDOWEVENT:
        // The texture still holds the last upload, so an uncovered window is redrawn without a new
        // frame.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) Render();
        break;
      default: break;
    }
  }
}

bool WindowPresenter::PollKey(int& key) {
  if (!window_) return false;
  Pump();
  // Keys still queued are no longer delivered after the loss; the caller gets one Esc and then
  // false.
  if (lost_) {
    if (lostEscGiven_) return false;
    lostEscGiven_ = true;
    key = KeyEsc;
    return true;
  }
  if (keys_.empty()) return false;
  key = keys_.front();
  keys_.pop_front();
  return true;
}

bool WindowPresenter::ReadBack(std::vector<uint32_t>& pixels, int& width, int& height) {
  if (!renderer_) return false;
  // This is the size of the scaled output, not that of the framebuffer.
  Sdl().SDL_GetRendererOutputSize(renderer_, &width, &height);
  pixels.assign(static_cast<size_t>(width) * height, 0);
  Render();
  if (Sdl().SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) != 0)
    return false;
  // Clears the alpha byte: 0xFF0000AA becomes 0x0000AA.
  for (uint32_t& p : pixels) p &= 0xFFFFFF;
  return true;
}
