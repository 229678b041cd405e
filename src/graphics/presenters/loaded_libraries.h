// The window and terminal-picture libraries (SDL2, chafa with GLib; Xlib in
// loaded_xlib.h),
// loaded from the system when a window or a terminal picture is first
// wanted, so that the program starts, and every batch call runs, without
// mapping them. The presenters call them through these tables.
#pragma once

#include <SDL2/SDL.h>
#include <chafa.h>

#include <string>

#define KORVANEX_SDL_FUNCTIONS(F)                                                             \
  F(SDL_CreateRenderer) F(SDL_CreateTexture) F(SDL_CreateWindow) F(SDL_DestroyRenderer)       \
  F(SDL_DestroyTexture) F(SDL_DestroyWindow) F(SDL_GetCurrentVideoDriver)                     \
  F(SDL_GetDisplayUsableBounds) F(SDL_GetError) F(SDL_GetRendererOutputSize)                  \
  F(SDL_InitSubSystem) F(SDL_PollEvent) F(SDL_QuitSubSystem)           \
  F(SDL_RaiseWindow) F(SDL_RenderClear) F(SDL_RenderCopy) F(SDL_RenderPresent)                \
  F(SDL_RenderReadPixels) F(SDL_SetHint) F(SDL_StartTextInput) F(SDL_StopTextInput)           \
  F(SDL_UpdateTexture)

#define KORVANEX_CHAFA_FUNCTIONS(F)                                                           \
  F(chafa_canvas_config_new) F(chafa_canvas_config_set_canvas_mode)                           \
  F(chafa_canvas_config_set_cell_geometry) F(chafa_canvas_config_set_geometry)                \
  F(chafa_canvas_config_set_pixel_mode) F(chafa_canvas_config_set_symbol_map)                 \
  F(chafa_canvas_config_unref) F(chafa_canvas_draw_all_pixels) F(chafa_canvas_new)            \
  F(chafa_canvas_print) F(chafa_canvas_unref) F(chafa_symbol_map_add_by_tags)                 \
  F(chafa_symbol_map_new) F(chafa_symbol_map_unref) F(chafa_term_db_detect)                   \
  F(chafa_term_db_get_default) F(chafa_term_db_get_fallback_info) F(chafa_term_info_have_seq) \
  F(chafa_term_info_supplement) F(chafa_term_info_unref) F(g_string_free)

#define KORVANEX_LIBRARY_MEMBER(name) decltype(&::name) name = nullptr;
struct SDL_SysWMinfo;
struct SdlFunctions {
  KORVANEX_SDL_FUNCTIONS(KORVANEX_LIBRARY_MEMBER)
  // Declared apart, with the window system's headers (SDL_syswm.h).
  SDL_bool (*SDL_GetWindowWMInfo)(SDL_Window*, SDL_SysWMinfo*) = nullptr;
};
struct ChafaFunctions {
  KORVANEX_CHAFA_FUNCTIONS(KORVANEX_LIBRARY_MEMBER)
};
#undef KORVANEX_LIBRARY_MEMBER

// The shared objects loaded, by their Debian names (tests name one that is
// not there to see the message).
inline std::string SdlLibraryName = "libSDL2-2.0.so.0";
inline std::string ChafaLibraryName = "libchafa.so.0";

// Loads the library the first time (again after its name changed); false
// with `problem` saying which library is missing and which package holds
// it. Once loaded it stays.
bool LoadSdl(std::string& problem);
bool LoadChafa(std::string& problem);
// The functions of a library loaded before.
const SdlFunctions& Sdl();
const ChafaFunctions& Chafa();
