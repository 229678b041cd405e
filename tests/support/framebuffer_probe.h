// Looking at the framebuffer in tests: where a colour lies.
#pragma once

#include <algorithm>

#include "graphics/graphics.h"

struct PixelBox {
  int Left = GraphicsWidth, Top = GraphicsHeight, Right = -1, Bottom = -1;
  int Count = 0;
  int Width() const { return Right - Left + 1; }
  int Height() const { return Bottom - Top + 1; }
  bool Empty() const { return Count == 0; }
};

// Where pixels of `colour` lie within (x1, y1)-(x2, y2); colour -1 stands
// for every colour but black.
inline PixelBox FindColour(const Framebuffer& frame, int colour, int x1 = 0, int y1 = 0,
                           int x2 = GraphicsWidth - 1, int y2 = GraphicsHeight - 1) {
  PixelBox box;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      int p = frame.Pixels[y][x];
      if (colour >= 0 ? p != colour : p == 0) continue;
      box.Left = std::min(box.Left, x);
      box.Right = std::max(box.Right, x);
      box.Top = std::min(box.Top, y);
      box.Bottom = std::max(box.Bottom, y);
      ++box.Count;
    }
  }
  return box;
}
