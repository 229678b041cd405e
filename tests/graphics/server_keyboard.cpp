/*
 * Presses keys on an X server over a connection of its own, stopping at the first name without a
 * key code.
 */
#include "tests/graphics/server_keyboard.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

bool PressServerKeys(const std::string& display, const std::vector<std::string>& keys) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return false;
  bool ok = true;
  for (const std::string& name : keys) {
    KeyCode code = XKeysymToKeycode(x, XStringToKeysym(name.c_str()));
    if (code == 0) {
      ok = false;
      break;
    }
    XTestFakeKeyEvent(x, code, True, 0);
    XTestFakeKeyEvent(x, code, False, 0);
  }
  // Waits until the server has handled the presses, including those before a failed name.
  XSync(x, False);
  XCloseDisplay(x);
  return ok;
}
