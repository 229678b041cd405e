// The lock of a set of files. flock belongs to the open file, so the
// system lets it go when its holder ends, however it ends: a dead program
// never keeps it. The holder removes the lock file before it lets go; a
// program that was waiting on that file then finds another (or none) under
// the name and tries again, so two programs never both hold one name.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/files.h"
#include "platform/write_journal.h"

namespace {

constexpr auto PollInterval = std::chrono::milliseconds(2);

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Only the holder of the set's lock runs this: a journal of the set is then
// the remains of a writer that is gone.
void CompleteSetWrites(const std::string& firstPath) {
  const std::string directory = DirectoryOf(firstPath);
  const std::string first = NameOf(firstPath);
  for (const std::string& name : DirectoryNames(directory)) {
    const WriteFileName parsed = ParseWriteFileName(name);
    if (parsed.Base != first) continue;
    if (parsed.Kind == WriteFileKind::Journal) CompleteJournal(directory + "/" + name);
    if (parsed.Kind == WriteFileKind::StartedJournal) UndoJournal(directory + "/" + name);
  }
}

bool SameFile(int fd, const std::string& path) {
  struct stat held, named;
  return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

bool FileSetLock::Acquire(const std::string& firstPath, int waitMilliseconds, std::string& error) {
  Release();
  const std::string path = LockName(firstPath);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
  for (;;) {
    // Read-only is enough for flock, and lets a reader use a lock file
    // another user made.
    const int fd = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    // Where no lock file can be made no new file can be written either.
    if (fd < 0) return true;
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) {  // a file system without locks
        close(fd);
        return true;
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        close(fd);
        error = "another program has been writing it for " +
                std::to_string(waitMilliseconds / 1000) + " seconds and is not done";
        return false;
      }
      std::this_thread::sleep_for(PollInterval);
    }
    if (SameFile(fd, path)) {
      fd_ = fd;
      path_ = path;
      CompleteSetWrites(firstPath);
      return true;
    }
    close(fd);
  }
}

void FileSetLock::Release() {
  if (fd_ < 0) return;
  unlink(path_.c_str());
  close(fd_);
  fd_ = -1;
  path_.clear();
}
