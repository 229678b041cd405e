/*
 * Reads a file in steps, each going on from offset_, where the last one stopped. Close keeps that
 * offset, so a later read opens the path again and continues there.
 */
#include "platform/growing_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace {

constexpr size_t BufferBytes = 256 * 1024;

}  // namespace

GrowingFile::GrowingFile(std::string path) : path_(std::move(path)) {}

GrowingFile::~GrowingFile() { Close(); }

void GrowingFile::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

size_t GrowingFile::ReadAppended(size_t most, const std::function<void(std::string_view)>& take) {
  if (fd_ < 0) fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return 0;
  if (!buffer_) buffer_ = std::make_unique<char[]>(BufferBytes);
  size_t handed = 0;
  while (handed < most) {
    const size_t want = std::min(BufferBytes, most - handed);
    // A result of 0 means the end for now; the next call asks again at the same offset.
    ssize_t got = pread(fd_, buffer_.get(), want, static_cast<off_t>(offset_));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    offset_ += got;
    handed += static_cast<size_t>(got);
    // The view points into the shared buffer, which the next part overwrites, so `take` must copy
    // what it wants to keep.
    take(std::string_view(buffer_.get(), static_cast<size_t>(got)));
  }
  return handed;
}

size_t GrowingFile::ReadRest(const std::function<void(std::string_view)>& take) {
  return ReadAppended(std::numeric_limits<size_t>::max(), take);
}
