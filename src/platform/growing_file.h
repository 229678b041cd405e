// A file another process is still writing, read a part at a time: each read
// hands on only what was appended since the one before, so a reader of an
// output of any size holds no more of it than one buffer.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class GrowingFile {
 public:
  explicit GrowingFile(std::string path);
  ~GrowingFile();
  GrowingFile(const GrowingFile&) = delete;
  GrowingFile& operator=(const GrowingFile&) = delete;

  // Hands `take` what was appended since the last call, in parts of at most
  // one buffer, until the end of what is written or `most` bytes; returns
  // the bytes handed on (0 also while the file does not exist yet).
  size_t ReadAppended(size_t most, const std::function<void(std::string_view)>& take);
  // Everything that is left, to the end.
  size_t ReadRest(const std::function<void(std::string_view)>& take);
  // The bytes handed on so far.
  long long BytesRead() const { return offset_; }
  // Closes the file (it is opened again at the next read).
  void Close();

 private:
  std::string path_;
  int fd_ = -1;
  long long offset_ = 0;
  std::unique_ptr<char[]> buffer_;
};
