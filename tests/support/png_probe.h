// Reading back the palette PNG snapshots the program writes.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/files.h"
#include "graphics/graphics.h"

// Decodes a snapshot into `frame`; false when it is not a well-formed
// 640 x 480 palette image with sound chunk checksums.
inline bool DecodeSnapshot(const std::string& png, Framebuffer& frame, std::string* palette = nullptr) {
  if (png.substr(0, 8) != std::string("\x89PNG\r\n\x1a\n")) return false;
  std::string idat;
  // A chunk is a 4-byte big-endian length, a 4-byte type, the data and a 4-byte checksum, hence 12
  // bytes besides the data.
  for (size_t at = 8; at + 12 <= png.size();) {
    uint32_t length = 0, crc = 0;
    for (int k = 0; k < 4; ++k) length = (length << 8) | static_cast<uint8_t>(png[at + k]);
    // This has to come before the checksum is read, since too large a length would index past the
    // end of the string.
    if (at + 12 + length > png.size()) return false;
    // The checksum covers the type and the data but not the length, so those two are cut out
    // together.
    std::string body = png.substr(at + 4, 4 + length);
    for (int k = 0; k < 4; ++k) crc = (crc << 8) | static_cast<uint8_t>(png[at + 8 + length + k]);
    if (crc != crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())))
      return false;
    // The compressed stream may be split over several IDAT chunks and inflates only when joined in
    // file order.
    if (body.compare(0, 4, "IDAT") == 0) idat += body.substr(4);
    if (body.compare(0, 4, "PLTE") == 0 && palette) *palette = body.substr(4);
    at += 12 + length;
  }
  // Each row is one filter byte and 640 palette indices: 480 * 641 = 307,680 bytes.
  std::string raw(static_cast<size_t>(GraphicsHeight) * (GraphicsWidth + 1), '\0');
  uLongf rawSize = raw.size();
  // rawSize goes in as the room available and comes back as the bytes written, so a longer image
  // fails in uncompress and a shorter one in the size test.
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize,
                 reinterpret_cast<const Bytef*>(idat.data()), idat.size()) != Z_OK ||
      rawSize != raw.size())
    return false;
  for (int y = 0; y < GraphicsHeight; ++y) {
    const char* row = &raw[static_cast<size_t>(y) * (GraphicsWidth + 1)];
    // Only filter type 0 is accepted, where the bytes are the pixels themselves. Returning here
    // leaves the rows above already written to frame.
    if (row[0] != 0) return false;
    for (int x = 0; x < GraphicsWidth; ++x) frame.Pixels[y][x] = static_cast<uint8_t>(row[1 + x]);
  }
  return true;
}

inline bool ReadSnapshot(const std::string& path, Framebuffer& frame) {
  std::string png;
  return ReadWholeFile(path, png) && DecodeSnapshot(png, frame);
}

// True when the snapshot at `path` holds exactly the pixels of `frame`.
inline bool SnapshotEquals(const std::string& path, const Framebuffer& frame) {
  auto read = std::make_unique<Framebuffer>();
  return ReadSnapshot(path, *read) && std::memcmp(read->Pixels, frame.Pixels, sizeof frame.Pixels) == 0;
}
