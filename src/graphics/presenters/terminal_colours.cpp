#include "graphics/presenters/terminal_colours.h"

#include <cstdlib>
#include <cstring>

#include "graphics/graphics.h"

namespace {

// Palette colours 0..7 in the terminal's order (blue and red, cyan and brown
// change places); 8..15 are the bright variants of the same.
int AnsiColour(int colour) {
  static constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return ansi[colour & 7];
}

// Nearest level of the 6 x 6 x 6 cube of 256-colour terminals.
int CubeLevel(int channel) {
  static constexpr int levels[6] = {0, 95, 135, 175, 215, 255};
  int best = 0;
  for (int i = 1; i < 6; ++i)
    if (std::abs(levels[i] - channel) < std::abs(levels[best] - channel)) best = i;
  return best;
}

}  // namespace

ColourDepth DepthForTerminal(int describedColours, const char* colourTerm) {
  if (colourTerm && (std::strcmp(colourTerm, "truecolor") == 0 || std::strcmp(colourTerm, "24bit") == 0))
    return ColourDepth::Direct;
  if (describedColours >= 1 << 24) return ColourDepth::Direct;
  if (describedColours >= 256) return ColourDepth::Indexed256;
  if (describedColours >= 16) return ColourDepth::Sixteen;
  if (describedColours >= 8) return ColourDepth::Eight;
  return ColourDepth::None;
}

std::string ColourCode(int colour, ColourDepth depth) {
  colour &= 15;
  bool bright = colour >= 8;
  uint32_t rgb = PaletteRgb(colour);
  int red = static_cast<int>(rgb >> 16), green = static_cast<int>(rgb >> 8 & 0xFF),
      blue = static_cast<int>(rgb & 0xFF);
  switch (depth) {
    case ColourDepth::Direct:
      return "\x1b[38;2;" + std::to_string(red) + ";" + std::to_string(green) + ";" + std::to_string(blue) +
             "m";
    case ColourDepth::Indexed256:
      return "\x1b[38;5;" +
             std::to_string(16 + 36 * CubeLevel(red) + 6 * CubeLevel(green) + CubeLevel(blue)) + "m";
    case ColourDepth::Sixteen:
      return "\x1b[" + std::to_string((bright ? 90 : 30) + AnsiColour(colour)) + "m";
    case ColourDepth::Eight:
      // Dark grey would be bold black, unseen where bold is not shown bright
      // (TERM=screen): it is shown as light grey.
      if (colour == 8) return "\x1b[22;37m";
      return std::string(bright ? "\x1b[1;" : "\x1b[22;") + std::to_string(30 + AnsiColour(colour)) + "m";
    case ColourDepth::None:
      return bright ? "\x1b[1m" : "\x1b[22m";
  }
  return {};
}

std::string PlainCode(ColourDepth depth) { return depth == ColourDepth::None ? "\x1b[0m" : "\x1b[0;40m"; }
