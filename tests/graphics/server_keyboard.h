// The keyboard of an X server, pressed through its XTest extension as a
// user would press it (kept apart: the X headers' macros clash with C++).
#pragma once

#include <string>
#include <vector>

// Presses and releases each key, named as X names them ("KP_Left",
// "Num_Lock"); false when the display or a key is not there.
bool PressServerKeys(const std::string& display, const std::vector<std::string>& keys);
