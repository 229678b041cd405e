// The window's connection to its X server. When the server goes away the
// program goes on without the window: a flag is set instead of the process
// ending, and the system's report stays off the terminal.
#pragma once

#include <SDL2/SDL.h>

// Sets `*lost` once the connection of `window` breaks; nothing for a window
// that is not on an X server. Once lost, the video subsystem must not be
// shut down (that would end the process on its other, broken connection).
void WatchDisplayConnection(SDL_Window* window, bool* lost);
