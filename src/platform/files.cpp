/*
 * Wraps the system's file and directory calls behind plain strings and simple results. The root is
 * held as "", so functions taking a directory swap in "/" before calling the system, while file
 * paths are joined as directory + "/" + name. Failure shows as false, an empty result or -1, and
 * the functions with an `error` parameter fill it from errno.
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
  // readlink writes no terminator, so one byte of the buffer is held back for it.
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "";
  buffer[n] = '\0';
  return buffer;
}

// "/a/b" gives "/a", "/a" gives "" for the root, and a bare "a" gives "." for the current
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
  // Only the root comes back with a trailing slash; dropping it gives the empty text used for the
  // root.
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
  return access(directory.empty() ? "/" : directory.c_str(), W_OK | X_OK) == 0;
}

bool RegularFileExists(const std::string& path) {
  struct stat st;
  // stat follows links, so a link to an ordinary file counts. The type is tested before the open
  // because opening a pipe could block.
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool PathExists(const std::string& path) {
  struct stat st;
  // lstat looks at the name itself, so a link whose target is gone still counts as present.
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
  // A directory can be opened for reading, so the type is tested on the open descriptor; that also
  // rules out the name changing in between.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = std::strerror(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    close(fd);
    return false;
  }
  // Collected apart and swapped in at the end, so a failed read leaves the caller's `contents` as
  // it was.
  std::string data;
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      // A signal broke off the read before any data came; it is simply tried again.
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

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

namespace {

// Only the part after the last dot counts: "a.tar.GZ" matches "gz" but not "tar.gz".
bool HasExtension(const std::string& name, const std::string& extension) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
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
    // Leaves out hidden files and also the entries "." and "..".
    if (name.empty() || name[0] == '.') continue;
    if (!HasExtension(name, extension)) continue;
    struct stat st;
    std::string path = directory + "/" + name;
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
      // HasExtension matched the whole extension, so cutting its length and the dot leaves the
      // model's base name.
      models.push_back(name.substr(0, name.size() - modelExtension.size() - 1));
    }
  }
  closedir(d);
  for (const std::string& candidate : candidates) {
    const std::string owner = candidate.substr(0, candidate.size() - extension.size() - 1);
    // For base "dipole" and extension "out", "DIPOLE.OUT" is passed over if the model DIPOLE is
    // there too. "dipole.OUT" has the very base asked for, so it is taken although that model is
    // in the list.
    if (owner == base || std::find(models.begin(), models.end(), owner) == models.end()) {
      return candidate;
    }
  }
  return "";
}

int DirectoryReadError(const std::string& directory) {
  DIR* d = opendir(directory.empty() ? "/" : directory.c_str());
  if (!d) return errno;
  // readdir returns null both at the end and on an error; only errno tells them apart, so it is
  // cleared before and saved before closedir can change it.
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
  // bytes give 4096000.
  return static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
}

bool MakeDirectories(const std::string& directory, std::string& error) {
  if (directory.empty() || DirectoryExists(directory)) return true;
  // Parents come first: "/a/b" goes to "/a" and then to "", where the recursion ends; a relative
  // path ends at ".".
  if (!MakeDirectories(DirectoryOf(directory), error)) return false;
  // The second look accepts a directory that another program made in the meantime. `error` may
  // then hold a text although the result is true.
  return MakeDirectory(directory, error, 0700) || DirectoryExists(directory);
}
