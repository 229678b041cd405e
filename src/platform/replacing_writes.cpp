// Files replaced whole: each new file is written under a name of its own
// beside its target and renamed over it; a set of files goes through a
// journal under the set's lock (files.h, write_journal.h). Scratch files
// are written once, in place.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "platform/files.h"
#include "platform/write_journal.h"

namespace {

void (*writeStepObserver)(WriteStep) = nullptr;

void Reached(WriteStep step) {
  if (writeStepObserver) writeStepObserver(step);
}

// The file a path finally names, following symbolic links (a link that
// names nothing yet gives the path the new file gets).
std::string FollowLinks(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st;
    if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    char buffer[4096];
    ssize_t n = readlink(current.c_str(), buffer, sizeof buffer - 1);
    if (n <= 0) return current;
    std::string target(buffer, static_cast<size_t>(n));
    current = target[0] == '/' ? target : DirectoryOf(current) + "/" + target;
  }
  return current;
}

// The owner has taken away the right to write; other users are judged by
// the system (root may write anything it does not own).
bool WriteProtected(const std::string& path, const struct stat& st) {
  if (st.st_uid == geteuid()) return (st.st_mode & S_IWUSR) == 0;
  return access(path.c_str(), W_OK) != 0;
}

bool Fail(std::string& error, int number) {
  error = std::strerror(number);
  return false;
}

bool WriteAllWithoutSync(int fd, const std::string& contents, std::string& error) {
  size_t done = 0;
  while (done < contents.size()) {
    ssize_t n = write(fd, contents.data() + done, contents.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(error, errno);
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool WriteAllTo(int fd, const std::string& contents, std::string& error) {
  if (!WriteAllWithoutSync(fd, contents, error)) return false;
  if (fsync(fd) != 0 && errno != EINVAL) return Fail(error, errno);
  return true;
}

// Writes the whole of `contents` as the new file `temporary` beside
// `target` (a file that is no link), with the mode and owner of the file it
// is to replace. The target itself is left alone.
bool WriteFileBeside(const std::string& target, const std::string& contents,
                     const std::string& temporary, std::string& error) {
  struct stat old;
  const bool replacing = stat(target.c_str(), &old) == 0;
  if (replacing && S_ISDIR(old.st_mode)) return Fail(error, EISDIR);
  if (replacing && WriteProtected(target, old)) {
    error = target + " is write-protected";
    return false;
  }
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return Fail(error, errno);
  bool ok = true;
  if (replacing) {
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Another owner cannot be given without the right to; the mode is kept.
    }
    ok = fchmod(fd, old.st_mode & 07777) == 0 || Fail(error, errno);
  }
  ok = ok && WriteAllTo(fd, contents, error);
  if (close(fd) != 0 && ok) ok = Fail(error, errno);
  if (!ok) unlink(temporary.c_str());
  return ok;
}

bool WriteJournal(const std::string& path, const std::string& text, std::string& error) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return Fail(error, errno);
  bool ok = WriteAllTo(fd, text, error);
  if (close(fd) != 0 && ok) ok = Fail(error, errno);
  return ok;
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool WriteScratchFile(const std::string& path, const std::string& contents, std::string& error) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Fail(error, errno);
  bool ok = WriteAllWithoutSync(fd, contents, error);
  if (close(fd) != 0 && ok) ok = Fail(error, errno);
  if (!ok) unlink(path.c_str());
  return ok;
}

void ObserveWriteSteps(void (*observer)(WriteStep step)) { writeStepObserver = observer; }

bool WriteFileReplacing(const std::string& path, const std::string& contents, std::string& error) {
  const std::string target = FollowLinks(path);
  const std::string temporary = TemporaryName(target, NewWriteToken());
  if (!WriteFileBeside(target, contents, temporary, error)) return false;
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    error = std::strerror(errno);
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool WriteFilesReplacing(const std::vector<FileToWrite>& files, std::string& error) {
  if (files.empty()) return true;
  FileSetLock lock;
  if (!lock.Acquire(files[0].Path, SetLockWaitMilliseconds, error)) return false;
  const std::string token = NewWriteToken();
  std::vector<std::string> targets, temporaries, recordedTargets, recordedTemporaries;
  for (const FileToWrite& file : files) {
    targets.push_back(FollowLinks(file.Path));
    temporaries.push_back(TemporaryName(targets.back(), token));
    recordedTargets.push_back(AbsolutePath(targets.back()));
    recordedTemporaries.push_back(AbsolutePath(temporaries.back()));
  }
  const std::string journal = JournalName(files[0].Path, token);
  const std::string started = StartedJournalName(files[0].Path, token);
  auto discard = [&] {
    for (const std::string& temporary : temporaries) unlink(temporary.c_str());
    unlink(started.c_str());
    return false;
  };
  if (!WriteJournal(started, JournalText(recordedTemporaries, recordedTargets), error)) {
    return discard();
  }
  Reached(WriteStep::JournalStarted);
  for (size_t i = 0; i < files.size(); ++i) {
    if (!WriteFileBeside(targets[i], files[i].Contents, temporaries[i], error)) return discard();
  }
  Reached(WriteStep::FilesWritten);
  if (rename(started.c_str(), journal.c_str()) != 0) {
    error = std::strerror(errno);
    return discard();
  }
  SyncDirectory(DirectoryOf(journal));
  Reached(WriteStep::JournalRecorded);
  // From here the new files are the model: a rename that fails leaves the
  // journal, so that the next holder of the lock completes the set.
  for (size_t i = 0; i < files.size(); ++i) {
    if (rename(temporaries[i].c_str(), targets[i].c_str()) != 0) return Fail(error, errno);
    Reached(WriteStep::Renamed);
  }
  for (const std::string& target : targets) SyncDirectory(DirectoryOf(target));
  unlink(journal.c_str());
  Reached(WriteStep::Finished);
  return true;
}

void FinishInterruptedWrites(const std::string& directory) {
  const std::vector<std::string> names = DirectoryNames(directory);
  std::set<std::string> sets;
  for (const std::string& name : names) {
    const WriteFileName parsed = ParseWriteFileName(name);
    if (parsed.Kind == WriteFileKind::Journal || parsed.Kind == WriteFileKind::StartedJournal ||
        parsed.Kind == WriteFileKind::Lock) {
      sets.insert(parsed.Base);
    }
  }
  // A set whose lock is free is completed or undone by taking the lock; the
  // new files a live writer's journal names are its own.
  std::set<std::string> live;
  for (const std::string& first : sets) {
    FileSetLock lock;
    std::string busy;
    if (lock.Acquire(directory + "/" + first, 0, busy)) continue;
    for (const std::string& name : names) {
      const WriteFileName parsed = ParseWriteFileName(name);
      if (parsed.Base != first || (parsed.Kind != WriteFileKind::Journal &&
                                   parsed.Kind != WriteFileKind::StartedJournal)) {
        continue;
      }
      for (const std::string& listed : JournalNames(directory + "/" + name)) live.insert(NameOf(listed));
    }
  }
  for (const std::string& name : names) {
    const WriteFileName parsed = ParseWriteFileName(name);
    if (parsed.Kind != WriteFileKind::Temporary || live.count(name) != 0 ||
        ProcessAlive(parsed.Writer)) {
      continue;
    }
    const std::string path = directory + "/" + name;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(path.c_str());
  }
}
