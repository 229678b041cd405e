// File and directory services. Directories are held without a trailing "/";
// the root is the empty text, so directory + "/" + name is always a path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Path of the running executable ("" when it cannot be found).
std::string ProgramPath();
// Directory part of a path, without the trailing "/" ("" for the root).
std::string DirectoryOf(const std::string& path);
std::string CurrentDirectory();
bool ChangeDirectory(const std::string& directory);
// Creates one directory (`mode` as the umask leaves it); on failure `error`
// holds the system's reason.
bool MakeDirectory(const std::string& directory, std::string& error, unsigned mode = 0777);
bool DirectoryExists(const std::string& directory);
// Makes the directory and any missing parents (mode 0700 for those made);
// true when it exists afterwards.
bool MakeDirectories(const std::string& directory, std::string& error);
// Whether this user may create files in the directory.
bool DirectoryWritable(const std::string& directory);
// True for an existing file that can be opened for reading (not a directory).
bool RegularFileExists(const std::string& path);
// True when anything of that name is there, readable or not.
bool PathExists(const std::string& path);

bool ReadWholeFile(const std::string& path, std::string& contents);
// As ReadWholeFile; on failure `error` holds the system's reason.
bool ReadWholeFile(const std::string& path, std::string& contents, std::string& error);
// Writes the whole file beside its target and then puts it in place, so a
// failure never leaves a damaged file behind; `error` says why it failed.
// A symbolic link is written through (the file it names gets the new
// contents), the old file's mode is kept, and a file whose owner has taken
// away the right to write it is refused ("PATH is write-protected").
bool WriteFileReplacing(const std::string& path, const std::string& contents, std::string& error);
// A new file in a directory of the program's own (a deck for nec2c): never
// replacing one (an existing name or a link there is refused) and not forced
// to the disc, since it is read at once and removed with its directory.
bool WriteScratchFile(const std::string& path, const std::string& contents, std::string& error);
// Several files that belong together (a model's files), replaced all or
// none: under the set's lock, the new files are written completely beside
// their targets, then a journal beside the first file records that they are
// complete, then they are renamed into place and the journal is removed.
// Every temporary and journal name carries the writer's process id and a
// number of its own, so two programs never share one. After a crash the
// next holder of the set's lock completes the renames of a recorded set or
// removes the new files of one that was not yet recorded.
struct FileToWrite {
  std::string Path;
  std::string Contents;
};
bool WriteFilesReplacing(const std::vector<FileToWrite>& files, std::string& error);
// Completes or undoes every interrupted WriteFilesReplacing whose journal is
// in `directory` and whose set no live program holds, and removes the new
// files left there by writers that are gone.
void FinishInterruptedWrites(const std::string& directory);
// The steps of WriteFilesReplacing, reported to an observer (tests end the
// program at each of them): the journal of the new files started, the new
// files complete, the journal recorded, each rename done, the journal gone.
enum class WriteStep { JournalStarted, FilesWritten, JournalRecorded, Renamed, Finished };
void ObserveWriteSteps(void (*observer)(WriteStep step));

// How long a writer or reader of a set waits for another program's write
// of the same set before it gives up.
constexpr int SetLockWaitMilliseconds = 10000;
// The lock of a set of files, named by its first file: an advisory lock
// (flock) on FIRST.korvanex-lock, which the system releases when its holder
// ends, however it ends. Taking it completes or undoes an interrupted write
// of the set, so its holder reads or writes a whole set. A directory where
// the lock file cannot be made (no right to write it) is used without one.
class FileSetLock {
 public:
  FileSetLock() = default;
  ~FileSetLock() { Release(); }
  FileSetLock(const FileSetLock&) = delete;
  FileSetLock& operator=(const FileSetLock&) = delete;

  // Waits up to `waitMilliseconds` while another program holds the lock;
  // false, with `error` saying so, when it still does.
  bool Acquire(const std::string& firstPath, int waitMilliseconds, std::string& error);
  // Removes the lock file and lets the lock go.
  void Release();

 private:
  int fd_ = -1;
  std::string path_;
};
bool RemoveFile(const std::string& path);

// Names of the ordinary, visible files of a directory whose extension
// matches `extension` (without the point) regardless of case, in the order
// the directory delivers them.
std::vector<std::string> ListFilesWithExtension(const std::string& directory,
                                                const std::string& extension);
// The companion file base + "." + extension in a directory: the exact
// spelling if it exists, otherwise one whose name differs only in case,
// readable or not. With a `modelExtension`, a file whose own base names
// another model (NAME.<modelExtension>, any case) is that model's and never
// matches. Empty when there is none.
std::string FindCompanionFile(const std::string& directory, const std::string& base,
                              const std::string& extension, const std::string& modelExtension = "");
// 0 when the directory can be opened and listed, otherwise the system's
// error number (errno) of the failed attempt.
int DirectoryReadError(const std::string& directory);
// Free space of the file system holding `directory`, in bytes (-1 on error).
int64_t FreeSpaceBytes(const std::string& directory);
