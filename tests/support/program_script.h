// Key scripts for whole-program tests.
#pragma once

#include <string>

// The keys of a whole-program run of RunProgram, given as the keys for the
// main menu onwards. The title screen comes first and ends at once when a
// key is waiting, discarding that key, so every whole-program script starts
// with one throwaway key ({F10}). Whether the title takes it or leaves it
// to the menu (where it only beeps), the menu sees the same keys; so never
// count beeps or rely on that first key in a RunProgram test. Tests of the
// menu alone call RunMenuLoop and need no throwaway key.
inline std::string AfterTitle(const std::string& menuKeys) { return "{F10}" + menuKeys; }
