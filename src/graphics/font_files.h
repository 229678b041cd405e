// The fonts of the graphics screen, read from their files at run time.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The 8 x 8 bitmap font: a console font file (gzip-compressed or plain) with
// a Unicode table.
struct BitmapFont {
  std::vector<uint8_t> Rows;  // 8 bytes per glyph, top row first, bit 7 leftmost
  std::unordered_map<char32_t, int> GlyphOf;
  int GlyphFor(char32_t ch) const;
};
bool LoadBitmapFont(const std::string& path, BitmapFont& font);

// A stroked font of printable ASCII: per glyph its left and right extent and
// its strokes, in font units with y growing downwards.
struct StrokePoint {
  int8_t X, Y;
  bool PenUp;  // starts a new stroke at this point
};
struct StrokedGlyph {
  int Left = 0, Right = 0;
  std::vector<StrokePoint> Points;
};
struct StrokedFont {
  StrokedGlyph Glyphs[96];  // ' ' .. DEL
  int Top = 0;              // cap line
  int Baseline = 0;
  const StrokedGlyph& GlyphFor(char32_t ch) const;
};
bool LoadStrokedFont(const std::string& path, StrokedFont& font);

