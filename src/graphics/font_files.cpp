#include "graphics/font_files.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "terminal/text_screen.h"

namespace {

bool ReadPossiblyCompressed(const std::string& path, std::string& bytes) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) return false;
  bytes.clear();
  char buffer[16384];
  int got;
  while ((got = gzread(file, buffer, sizeof buffer)) > 0) bytes.append(buffer, got);
  bool ok = got == 0;
  gzclose(file);
  return ok;
}

uint16_t Little16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
uint32_t Little32(const std::string& b, size_t at) {
  return Little16(b, at) | (static_cast<uint32_t>(Little16(b, at + 2)) << 16);
}

// Version 1 console font: 2 magic bytes, mode, bytes per glyph; 256 or 512
// glyphs; then per glyph 16-bit code points ended by FFFF (FFFE starts a
// sequence, which a single-character lookup ignores).
bool ParseVersion1(const std::string& b, BitmapFont& font) {
  int mode = static_cast<uint8_t>(b[2]);
  int height = static_cast<uint8_t>(b[3]);
  int count = (mode & 1) ? 512 : 256;
  size_t glyphBytes = static_cast<size_t>(count) * height;
  if (height != 8 || b.size() < 4 + glyphBytes) return false;
  font.Rows.assign(b.begin() + 4, b.begin() + 4 + static_cast<long>(glyphBytes));
  if (mode & 2) {
    size_t at = 4 + glyphBytes;
    for (int glyph = 0; glyph < count && at + 1 < b.size(); ++glyph) {
      bool inSequence = false;
      for (; at + 1 < b.size(); at += 2) {
        uint16_t code = Little16(b, at);
        if (code == 0xFFFF) {
          at += 2;
          break;
        }
        if (code == 0xFFFE) inSequence = true;
        if (!inSequence) font.GlyphOf.emplace(code, glyph);
      }
    }
  }
  return true;
}

// Version 2: a 32-byte header; the Unicode table holds UTF-8 texts, each
// glyph's list ended by FF (FE starts a sequence).
bool ParseVersion2(const std::string& b, BitmapFont& font) {
  if (b.size() < 32) return false;
  uint32_t headerSize = Little32(b, 8), flags = Little32(b, 12), count = Little32(b, 16),
           bytesPerGlyph = Little32(b, 20), height = Little32(b, 24), width = Little32(b, 28);
  if (width != 8 || height != 8 || bytesPerGlyph != 8 || count == 0) return false;
  size_t glyphBytes = static_cast<size_t>(count) * 8;
  if (b.size() < headerSize + glyphBytes) return false;
  font.Rows.assign(b.begin() + headerSize, b.begin() + static_cast<long>(headerSize + glyphBytes));
  if (flags & 1) {
    size_t at = headerSize + glyphBytes;
    for (uint32_t glyph = 0; glyph < count && at < b.size(); ++glyph) {
      std::string text;
      bool inSequence = false;
      for (; at < b.size(); ++at) {
        uint8_t byte = static_cast<uint8_t>(b[at]);
        if (byte == 0xFF) {
          ++at;
          break;
        }
        if (byte == 0xFE) inSequence = true;
        if (!inSequence) text += static_cast<char>(byte);
      }
      for (char32_t code : DecodeUtf8(text)) font.GlyphOf.emplace(code, static_cast<int>(glyph));
    }
  }
  return true;
}

}  // namespace

int BitmapFont::GlyphFor(char32_t ch) const {
  auto it = GlyphOf.find(ch);
  if (it != GlyphOf.end()) return it->second;
  if (GlyphOf.empty() && ch < Rows.size() / 8) return static_cast<int>(ch);
  auto question = GlyphOf.find(U'?');
  int fallback = question != GlyphOf.end() ? question->second : '?';
  // A font too small to have a '?' shows its first glyph instead.
  return fallback < static_cast<int>(Rows.size() / 8) ? fallback : 0;
}

bool LoadBitmapFont(const std::string& path, BitmapFont& font) {
  std::string b;
  if (!ReadPossiblyCompressed(path, b)) return false;
  font = BitmapFont();
  if (b.size() >= 4 && static_cast<uint8_t>(b[0]) == 0x36 && static_cast<uint8_t>(b[1]) == 0x04)
    return ParseVersion1(b, font);
  if (b.size() >= 4 && Little32(b, 0) == 0x864AB572u) return ParseVersion2(b, font);
  return false;
}

const StrokedGlyph& StrokedFont::GlyphFor(char32_t ch) const {
  if (ch < 32 || ch > 127) ch = U'?';
  return Glyphs[ch - 32];
}

// Each glyph: a 5-column number, a 3-column count of coordinate pairs (the
// first pair is the left and right extent), then the pairs as letters
// offset from 'R'; " R" lifts the pen. Long glyphs continue on the next line.
bool LoadStrokedFont(const std::string& path, StrokedFont& font) {
  std::ifstream in(path);
  if (!in) return false;
  font = StrokedFont();
  std::string line;
  int index = 0;
  while (index < 96 && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() < 8) continue;
    int pairs = std::atoi(line.substr(5, 3).c_str());
    std::string data = line.substr(8);
    while (static_cast<int>(data.size()) < 2 * pairs && std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      data += line;
    }
    if (static_cast<int>(data.size()) < 2 * pairs || pairs < 1) return false;
    StrokedGlyph& glyph = font.Glyphs[index++];
    glyph.Left = data[0] - 'R';
    glyph.Right = data[1] - 'R';
    bool penUp = true;
    for (int k = 1; k < pairs; ++k) {
      char x = data[2 * k], y = data[2 * k + 1];
      if (x == ' ' && y == 'R') {
        penUp = true;
        continue;
      }
      glyph.Points.push_back({static_cast<int8_t>(x - 'R'), static_cast<int8_t>(y - 'R'), penUp});
      penUp = false;
    }
  }
  if (index < 96) return false;
  int top = 127, baseline = -128;
  for (char c = 'A'; c <= 'Z'; ++c) {
    for (const StrokePoint& p : font.GlyphFor(static_cast<char32_t>(c)).Points) {
      top = std::min<int>(top, p.Y);
      baseline = std::max<int>(baseline, p.Y);
    }
  }
  if (baseline <= top) return false;  // no capitals to measure the font by
  font.Top = top;
  font.Baseline = baseline;
  return true;
}
