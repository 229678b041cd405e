/*
 * Encodes the framebuffer, or a band of its rows, as a palette PNG and writes numbered snapshots
 * to disk. The encoder builds the whole image in memory as a signature and four chunks, in the
 * order the format requires: header, palette, pixels, end. Pixel bytes are palette indexes, so
 * they are copied unconverted.
 */
#include "graphics/framebuffer_png.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <cstdio>
#include <vector>

#include "platform/files.h"

namespace {

void AppendBig32(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The length field counts `data` alone, while the checksum covers the type and the data; hence the
// joined `body`.
void AppendChunk(std::string& out, const char type[4], const std::string& data) {
  AppendBig32(out, static_cast<uint32_t>(data.size()));
  std::string body(type, 4);
  body += data;
  out += body;
  AppendBig32(out, static_cast<uint32_t>(
                       crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

std::string EncodeFramebufferPng(const Framebuffer& frame) { return EncodeFramebufferRowsPng(frame, 0, GraphicsHeight); }

std::string EncodeFramebufferRowsPng(const Framebuffer& frame, int top, int height) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  AppendBig32(header, GraphicsWidth);
  AppendBig32(header, static_cast<uint32_t>(height));
  // The explicit length keeps the zero bytes; a plain C string would end at the first of them.
  header += std::string("\x08\x03\x00\x00\x00", 5);  // 8-bit palette, no interlace
  AppendChunk(png, "IHDR", header);

  std::string palette;
  for (int colour = 0; colour < 16; ++colour) {
    uint32_t rgb = PaletteRgb(colour);
    palette += static_cast<char>(rgb >> 16);
    palette += static_cast<char>((rgb >> 8) & 0xFF);
    palette += static_cast<char>(rgb & 0xFF);
  }
  AppendChunk(png, "PLTE", palette);

  std::vector<Bytef> raw;
  // Each row takes one byte more than its pixels, for the filter type that leads it.
  raw.reserve(static_cast<size_t>(height) * (GraphicsWidth + 1));
  for (int y = top; y < top + height; ++y) {
    raw.push_back(0);  // no filter
    raw.insert(raw.end(), frame.Pixels[y], frame.Pixels[y] + GraphicsWidth);
  }
  // The worst-case size goes in as the buffer's capacity; compress2 replaces it with the bytes
  // really used, and only those enter the chunk.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<Bytef> packed(packedSize);
  compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6);
  AppendChunk(png, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packedSize));
  AppendChunk(png, "IEND", "");
  return png;
}

bool WriteSnapshot(const Framebuffer& frame, const std::string& directory) {
  // Numbers start again at 1 in every directory.
  static std::string lastDirectory;
  static int number = 0;
  if (directory != lastDirectory) {
    lastDirectory = directory;
    number = 0;
  }
  std::string error;
  if (!DirectoryExists(directory) && !MakeDirectory(directory, error)) return false;
  char name[32];
  // The number is taken before writing, so a failed write still uses it up; a directory that
  // cannot be made uses none.
  std::snprintf(name, sizeof name, "/frame-%06d.png", ++number);
  return WriteFileReplacing(directory + name, EncodeFramebufferPng(frame), error);
}

std::string SnapshotDirectoryProblem(const std::string& directory) {
  struct stat st;
  if (stat(directory.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return std::strerror(ENOTDIR);
  std::string trial = directory + "/.korvanex-trial-XXXXXX";
  // mkstemp fills in the X's within `trial` itself, so the unlink below removes the file that was
  // really made.
  int fd = mkstemp(trial.data());
  if (fd < 0) return std::strerror(errno);
  close(fd);
  unlink(trial.c_str());
  return "";
}
