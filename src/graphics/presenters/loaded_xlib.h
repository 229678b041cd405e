// Xlib, loaded as the window's library has loaded it (see
// loaded_libraries.h); apart because its macros clash with common names.
#pragma once

#include <X11/Xlib.h>

#include <string>

#define KORVANEX_XLIB_FUNCTIONS(F) F(XSetIOErrorExitHandler) F(XSetIOErrorHandler)

struct XlibFunctions {
#define KORVANEX_LIBRARY_MEMBER(name) decltype(&::name) name = nullptr;
  KORVANEX_XLIB_FUNCTIONS(KORVANEX_LIBRARY_MEMBER)
#undef KORVANEX_LIBRARY_MEMBER
};

inline std::string XlibLibraryName = "libX11.so.6";
bool LoadXlib(std::string& problem);
const XlibFunctions& Xlib();
