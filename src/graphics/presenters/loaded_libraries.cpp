/*
 * Loads each library with dlopen when it is first asked for and fills a table of its function
 * pointers by name. Load does this for all three: it gets a library's slot, name, package and
 * lookup list, and the accessors return the table in that slot. The pointers in a table are null
 * until its load has succeeded, so callers must load before they call through it.
 */
#include "graphics/presenters/loaded_libraries.h"

#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>

#include "graphics/presenters/loaded_xlib.h"

namespace {

// A table of one library: its file, its Debian package, whether it is in.
template <typename Functions>
struct Library {
  Functions Table;
  std::string LoadedFrom;
};

// The library's handle, or null with `problem` filled.
void* Open(const std::string& name, const char* package, std::string& problem) {
  // RTLD_NOW makes unresolved symbols fail here instead of at a later call.
  void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    problem = "the library " + name + " cannot be loaded (install the Debian package " + package + ").";
  }
  return handle;
}

template <typename Functions, typename Fill>
bool Load(Library<Functions>& library, const std::string& name, const char* package, Fill fill,
          std::string& problem) {
  if (!library.LoadedFrom.empty() && library.LoadedFrom == name) return true;
  void* handle = Open(name, package, problem);
  if (!handle) return false;
  // Filled apart and copied only when complete, so a failed load leaves the earlier table and name
  // in place.
  Functions table;
  std::string missing;
  fill(handle, table, missing);
  if (!missing.empty()) {
    problem = "the library " + name + " lacks " + missing + " (install the Debian package " + package +
              " of this system's release).";
    return false;
  }
  library.Table = table;
  library.LoadedFrom = name;
  return true;
}

// Expects `handle`, `table` and `missing` in scope. The lookup goes on after a failure, but only
// the first name not found is reported.
#define KORVANEX_LIBRARY_LOOKUP(name)                                          \
  table.name = reinterpret_cast<decltype(table.name)>(dlsym(handle, #name));   \
  if (!table.name && missing.empty()) missing = #name;

Library<SdlFunctions> SdlLoaded;
Library<ChafaFunctions> ChafaLoaded;
Library<XlibFunctions> XlibLoaded;

}  // namespace

bool LoadSdl(std::string& problem) {
  return Load(SdlLoaded, SdlLibraryName, "libsdl2-2.0-0",
              [](void* handle, SdlFunctions& table, std::string& missing) {
                KORVANEX_SDL_FUNCTIONS(KORVANEX_LIBRARY_LOOKUP)
                KORVANEX_LIBRARY_LOOKUP(SDL_GetWindowWMInfo)
              },
              problem);
}

bool LoadChafa(std::string& problem) {
  // g_string_free comes with chafa's own GLib.
  return Load(ChafaLoaded, ChafaLibraryName, "libchafa0",
              [](void* handle, ChafaFunctions& table, std::string& missing) {
                KORVANEX_CHAFA_FUNCTIONS(KORVANEX_LIBRARY_LOOKUP)
              },
              problem);
}

bool LoadXlib(std::string& problem) {
  return Load(XlibLoaded, XlibLibraryName, "libx11-6",
              [](void* handle, XlibFunctions& table, std::string& missing) {
                KORVANEX_XLIB_FUNCTIONS(KORVANEX_LIBRARY_LOOKUP)
              },
              problem);
}

const SdlFunctions& Sdl() { return SdlLoaded.Table; }
const ChafaFunctions& Chafa() { return ChafaLoaded.Table; }
const XlibFunctions& Xlib() { return XlibLoaded.Table; }
