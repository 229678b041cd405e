/*
 * Wraps the system's file calls and replaces files so that an interrupted write can be repaired.
 * New contents go under a temporary name beside the target, and a rename then swaps them in; a set
 * of files also gets a journal, whose own rename decides whether recovery completes the set or
 * drops it. FinishInterruptedWrites finds its work by the names and layout the writers produce, so
 * both sides must change together. A directory given as the empty text means the root and becomes
 * "/" before it reaches the system.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>

std::string ProgramPath() {
  char buffer[4096];
  // readlink adds no ending NUL, so one byte is held back for it.
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "";
  buffer[n] = '\0';
  return buffer;
}

// "/home/a" gives "/home", "/a" gives "" for the root, and a bare "a" gives ".", the current
// directory.
std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return path.substr(0, slash);
}

std::string CurrentDirectory() {
  char buffer[4096];
  if (!getcwd(buffer, sizeof buffer)) return "";
  std::string dir = buffer;
  if (!dir.empty() && dir.back() == '/') dir.pop_back();
  return dir;
}

bool ChangeDirectory(const std::string& directory) {
  return chdir(directory.empty() ? "/" : directory.c_str()) == 0;
}

bool MakeDirectory(const std::string& directory, std::string& error, unsigned mode) {
  if (mkdir(directory.empty() ? "/" : directory.c_str(), static_cast<mode_t>(mode)) == 0) return true;
  error = std::strerror(errno);
  return false;
}

bool DirectoryExists(const std::string& directory) {
  struct stat st;
  return stat(directory.empty() ? "/" : directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DirectoryWritable(const std::string& directory) {
  // Creating a name in a directory takes both write and search permission.
  return access(directory.empty() ? "/" : directory.c_str(), W_OK | X_OK) == 0;
}

bool RegularFileExists(const std::string& path) {
  struct stat st;
  // The type is checked before opening, because opening a FIFO for reading would wait for a
  // writer.
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool PathExists(const std::string& path) {
  struct stat st;
  // lstat looks at the name itself, so a link whose target is gone still counts.
  return lstat(path.c_str(), &st) == 0;
}

bool ReadWholeFile(const std::string& path, std::string& contents) {
  std::string error;
  return ReadWholeFile(path, contents, error);
}

bool ReadWholeFile(const std::string& path, std::string& contents, std::string& error) {
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = std::strerror(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    close(fd);
    return false;
  }
  // Collected apart from the caller's text, which changes only in the final swap; a failed read
  // leaves it as it was.
  std::string data;
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      close(fd);
      return false;
    }
    if (n == 0) break;
    data.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  contents.swap(data);
  return true;
}

namespace {

constexpr const char* NewSuffix = ".korvanex-new";
constexpr const char* JournalSuffix = ".korvanex-journal";

void (*writeStepObserver)(WriteStep) = nullptr;

void Reached(WriteStep step) {
  if (writeStepObserver) writeStepObserver(step);
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The file a path finally names, following symbolic links (a link that
// names nothing yet gives the path the new file gets).
std::string FollowLinks(const std::string& path) {
  // A relative link counts from the directory holding it: /a/b pointing to c gives /a/c. The hop
  // limit ends a circle of links, and the name reached last is returned.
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
  // For the owner the mode bit alone decides, so even root is refused its own read-only file.
  if (st.st_uid == geteuid()) return (st.st_mode & S_IWUSR) == 0;
  return access(path.c_str(), W_OK) != 0;
}

bool Fail(std::string& error, int number) {
  error = std::strerror(number);
  return false;
}

// A write may take only part of the data, so the loop goes on from what is done.
bool WriteAllTo(int fd, const std::string& contents, std::string& error) {
  size_t done = 0;
  while (done < contents.size()) {
    ssize_t n = write(fd, contents.data() + done, contents.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(error, errno);
    }
    done += static_cast<size_t>(n);
  }
  // The data must be on disk before a rename puts it in place of the old file. EINVAL means this
  // kind of file cannot be synced and is let pass.
  if (fsync(fd) != 0 && errno != EINVAL) return Fail(error, errno);
  return true;
}

// Writes the whole of `contents` under a temporary name beside `target`
// (a file that is no link), with the mode and owner of the file it is to
// replace. The target itself is left alone.
bool WriteFileBeside(const std::string& target, const std::string& contents, std::string& temporary,
                     std::string& error) {
  struct stat old;
  const bool replacing = stat(target.c_str(), &old) == 0;
  if (replacing && S_ISDIR(old.st_mode)) return Fail(error, EISDIR);
  // Needed because rename asks for rights on the directory only and would replace a read-only file
  // without complaint.
  if (replacing && WriteProtected(target, old)) {
    error = target + " is write-protected";
    return false;
  }
  // The same directory keeps both names on one file system, which rename requires.
  temporary = target + NewSuffix;
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return Fail(error, errno);
  bool ok = true;
  if (replacing) {
    // Owner first, then mode: a change of owner can clear the set-user-ID and set-group-ID bits,
    // which fchmod puts back.
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Another owner cannot be given without the right to; the mode is kept.
    }
    ok = fchmod(fd, old.st_mode & 07777) == 0 || Fail(error, errno);
  }
  ok = ok && WriteAllTo(fd, contents, error);
  // A failing close counts as a failed write, but the reason of an earlier failure is kept.
  if (close(fd) != 0 && ok) ok = Fail(error, errno);
  if (!ok) unlink(temporary.c_str());
  return ok;
}

// A rename is sure to outlast a crash only once its directory is flushed. Failures here are not
// reported.
void SyncDirectory(const std::string& directory) {
  int fd = open(directory.empty() ? "/" : directory.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// A journal names each new file and its target, every name ended by NUL.
std::string JournalText(const std::vector<std::string>& temporaries,
                        const std::vector<std::string>& targets) {
  std::string text;
  for (size_t i = 0; i < targets.size(); ++i) {
    // NUL cannot occur in a path, so names need no escaping. Even positions hold new files, odd
    // ones their targets.
    text += temporaries[i] + '\0' + targets[i] + '\0';
  }
  return text;
}

std::vector<std::string> JournalNames(const std::string& path) {
  std::string text;
  std::vector<std::string> names;
  if (!ReadWholeFile(path, text)) return names;
  size_t start = 0;
  // Only names closed by a NUL are taken, so one cut off by a crash is dropped.
  for (size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1) {
    names.push_back(text.substr(start, end - start));
  }
  return names;
}

bool WriteJournal(const std::string& path, const std::string& text, std::string& error) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return Fail(error, errno);
  bool ok = WriteAllTo(fd, text, error);
  if (close(fd) != 0 && ok) ok = Fail(error, errno);
  return ok;
}

}  // namespace

void ObserveWriteSteps(void (*observer)(WriteStep step)) { writeStepObserver = observer; }

bool WriteFileReplacing(const std::string& path, const std::string& contents, std::string& error) {
  // Renaming onto a link would replace the link itself, so the file behind it is found first.
  const std::string target = FollowLinks(path);
  std::string temporary;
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
  std::vector<std::string> targets, temporaries;
  // Targets must differ: two entries for one file would share a temporary name, and the second
  // rename would find nothing.
  for (const FileToWrite& file : files) {
    targets.push_back(FollowLinks(file.Path));
    temporaries.push_back(targets.back() + NewSuffix);
  }
  // The journal lies beside the first path as given, before links are followed; recovery must be
  // run on that directory.
  const std::string journal = files[0].Path + JournalSuffix;
  const std::string journalNew = journal + NewSuffix;
  auto discard = [&] {
    // Names not created yet merely fail to unlink.
    for (const std::string& temporary : temporaries) unlink(temporary.c_str());
    unlink(journalNew.c_str());
    return false;
  };
  // Listed before any new file exists, so a crash during writing still leaves a record of what to
  // remove, in other directories too.
  if (!WriteJournal(journalNew, JournalText(temporaries, targets), error)) return discard();
  Reached(WriteStep::JournalStarted);
  for (size_t i = 0; i < files.size(); ++i) {
    std::string temporary;
    if (!WriteFileBeside(targets[i], files[i].Contents, temporary, error)) return discard();
  }
  Reached(WriteStep::FilesWritten);
  if (rename(journalNew.c_str(), journal.c_str()) != 0) {
    error = std::strerror(errno);
    return discard();
  }
  // The journal's final name must be on disk before the first target is replaced, or a crash could
  // leave a mixed set with no record for finishing it.
  SyncDirectory(DirectoryOf(journal));
  Reached(WriteStep::JournalRecorded);
  // From here the new files are the model: a rename that fails leaves the
  // journal, so that the next FinishInterruptedWrites completes the set.
  for (size_t i = 0; i < files.size(); ++i) {
    if (rename(temporaries[i].c_str(), targets[i].c_str()) != 0) return Fail(error, errno);
    Reached(WriteStep::Renamed);
  }
  // The renames are flushed before the journal goes; otherwise a crash could undo one with nothing
  // left to repeat it.
  for (const std::string& target : targets) SyncDirectory(DirectoryOf(target));
  unlink(journal.c_str());
  Reached(WriteStep::Finished);
  return true;
}

void FinishInterruptedWrites(const std::string& directory) {
  const std::string dir = directory.empty() ? "/" : directory;
  // Names are gathered first and acted on after closedir, since readdir may or may not show
  // entries changed during a listing.
  std::vector<std::string> recorded, started, leftovers;
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (struct dirent* entry = readdir(d)) {
    const std::string name = entry->d_name;
    // The order of tests matters: a started journal also ends in NewSuffix and would otherwise be
    // deleted as a leftover, its list unread.
    if (EndsWith(name, JournalSuffix)) {
      recorded.push_back(directory + "/" + name);
    } else if (EndsWith(name, std::string(JournalSuffix) + NewSuffix)) {
      started.push_back(directory + "/" + name);
    } else if (EndsWith(name, NewSuffix)) {
      leftovers.push_back(directory + "/" + name);
    }
  }
  closedir(d);
  for (const std::string& journal : recorded) {
    const std::vector<std::string> names = JournalNames(journal);
    for (size_t i = 0; i + 1 < names.size(); i += 2) {
      // A new file that is gone was already renamed. After a crash between two renames, the first
      // pair is skipped and the second completed.
      if (PathExists(names[i])) rename(names[i].c_str(), names[i + 1].c_str());
    }
    SyncDirectory(directory);
    unlink(journal.c_str());
  }
  for (const std::string& journal : started) {
    const std::vector<std::string> names = JournalNames(journal);
    // Steps by two to remove the new files only; the targets still hold their old contents.
    for (size_t i = 0; i < names.size(); i += 2) unlink(names[i].c_str());
    unlink(journal.c_str());
  }
  for (const std::string& leftover : leftovers) {
    struct stat st;
    // Files dealt with through a journal above no longer exist under this name and are passed
    // over.
    if (lstat(leftover.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(leftover.c_str());
  }
}

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

namespace {

bool HasExtension(const std::string& name, const std::string& extension) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  // Only the last dot counts: "a.old.TXT" matches "txt", "a.txt.old" does not.
  return strcasecmp(name.c_str() + dot + 1, extension.c_str()) == 0;
}

}  // namespace

std::vector<std::string> ListFilesWithExtension(const std::string& directory,
                                                const std::string& extension) {
  std::vector<std::string> names;
  std::string dir = directory.empty() ? "/" : directory;
  DIR* d = opendir(dir.c_str());
  if (!d) return names;
  while (struct dirent* entry = readdir(d)) {
    std::string name = entry->d_name;
    if (name.empty() || name[0] == '.') continue;
    if (!HasExtension(name, extension)) continue;
    struct stat st;
    std::string path = directory + "/" + name;
    // stat follows links, so a link to an ordinary file is listed and a dangling one is not.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    names.push_back(name);
  }
  closedir(d);
  return names;
}

std::string FindCompanionFile(const std::string& directory, const std::string& base,
                              const std::string& extension, const std::string& modelExtension) {
  const std::string exact = base + "." + extension;
  if (PathExists(directory + "/" + exact)) return exact;
  std::string dir = directory.empty() ? "/" : directory;
  DIR* d = opendir(dir.c_str());
  if (!d) return "";
  std::vector<std::string> candidates, models;
  while (struct dirent* entry = readdir(d)) {
    const std::string name = entry->d_name;
    if (strcasecmp(name.c_str(), exact.c_str()) == 0) candidates.push_back(name);
    if (!modelExtension.empty() && HasExtension(name, modelExtension)) {
      models.push_back(name.substr(0, name.size() - modelExtension.size() - 1));
    }
  }
  closedir(d);
  // With base "Plan", extension "dat" and model extension "mdl", "PLAN.dat" is passed over if
  // "PLAN.mdl" exists and returned if not. "Plan.DAT" has the base's exact spelling and is
  // accepted either way.
  for (const std::string& candidate : candidates) {
    const std::string owner = candidate.substr(0, candidate.size() - extension.size() - 1);
    if (owner == base || std::find(models.begin(), models.end(), owner) == models.end()) {
      return candidate;
    }
  }
  return "";
}

int DirectoryReadError(const std::string& directory) {
  DIR* d = opendir(directory.empty() ? "/" : directory.c_str());
  if (!d) return errno;
  // readdir returns null both at the end and on an error, so only errno tells them apart; it is
  // saved before closedir can change it.
  errno = 0;
  readdir(d);
  int error = errno;
  closedir(d);
  return error;
}

int64_t FreeSpaceBytes(const std::string& directory) {
  struct statvfs vfs;
  if (statvfs(directory.empty() ? "/" : directory.c_str(), &vfs) != 0) return -1;
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
  // give 4096000 bytes.
  return static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
}
