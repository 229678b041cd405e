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
// Whether this user may create files in the directory.
bool DirectoryWritable(const std::string& directory);
// True for an existing file that can be opened for reading (not a directory).
bool RegularFileExists(const std::string& path);

bool ReadWholeFile(const std::string& path, std::string& contents);
// Writes the whole file beside its target and then puts it in place, so a
// failure never leaves a damaged file behind; `error` says why it failed.
bool WriteFileReplacing(const std::string& path, const std::string& contents, std::string& error);
// The two halves of WriteFileReplacing, for writing several files before
// any of them replaces its target: WriteFileBeside writes the whole file
// under a temporary name beside `path` (returned in `temporary`) and leaves
// `path` alone; PutFileInPlace renames it over the target; DiscardFile
// removes a temporary that is no longer wanted.
bool WriteFileBeside(const std::string& path, const std::string& contents, std::string& temporary,
                     std::string& error);
bool PutFileInPlace(const std::string& temporary, const std::string& path, std::string& error);
void DiscardFile(const std::string& temporary);
// Several files that belong together: each is written completely beside its
// target before any of them replaces its target.
struct FileToWrite {
  std::string Path;
  std::string Contents;
};
bool WriteFilesReplacing(const std::vector<FileToWrite>& files, std::string& error);
bool RemoveFile(const std::string& path);

// Names of the ordinary, visible files of a directory whose extension
// matches `extension` (without the point) regardless of case, in the order
// the directory delivers them.
std::vector<std::string> ListFilesWithExtension(const std::string& directory,
                                                const std::string& extension);
// The companion file base + "." + extension in a directory: the exact
// spelling if it exists, otherwise one whose name differs only in case.
// Empty when there is none.
std::string FindCompanionFile(const std::string& directory, const std::string& base,
                              const std::string& extension);
// 0 when the directory can be opened and listed, otherwise the system's
// error number (errno) of the failed attempt.
int DirectoryReadError(const std::string& directory);
// Free space of the file system holding `directory`, in bytes (-1 on error).
int64_t FreeSpaceBytes(const std::string& directory);
