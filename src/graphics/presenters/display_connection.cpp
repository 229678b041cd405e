/*
 * Asks SDL for the window's X11 display and installs two Xlib handlers on it: one silences the
 * error report, the other sets the caller's flag instead of letting the process exit.
 */
#include "graphics/presenters/display_connection.h"

#include <SDL2/SDL_syswm.h>

#include "graphics/presenters/loaded_libraries.h"
#include "graphics/presenters/loaded_xlib.h"

namespace {

int KeepQuiet(Display*) { return 0; }

// `lost` points to the caller's flag, which must outlive the connection.
void NoteLost(Display*, void* lost) { *static_cast<bool*>(lost) = true; }

}  // namespace

void WatchDisplayConnection(SDL_Window* window, bool* lost) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!Sdl().SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // The window's library has loaded Xlib already; this only finds it.
  std::string missing;
  if (!LoadXlib(missing)) return;
  Xlib().XSetIOErrorHandler(KeepQuiet);
  Xlib().XSetIOErrorExitHandler(info.info.x11.display, NoteLost, lost);
}
