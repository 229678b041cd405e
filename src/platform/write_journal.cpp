/*
 * Names the side files that replacing writes keep beside their targets, takes such names apart
 * again, and finishes or undoes a set of writes from its journal. The naming functions append
 * exactly the suffixes that ParseWriteFileName recognises, so the two sides must change together.
 * JournalText lays out pairs of new file and target, JournalNames reads them back as a flat list,
 * and CompleteJournal and UndoJournal walk that list by even and odd index.
 */
#include "platform/write_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/files.h"

namespace {

constexpr const char* Marker = ".korvanex-";
constexpr const char* OlderJournal = ".korvanex-journal";

// Atomic, so that threads starting writes at the same time still draw different numbers.
std::atomic<unsigned long> writesStarted{0};

bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// "PID.N" as the pid; 0 when the text is not of that form.
long WriterOf(const std::string& token) {
  const size_t dot = token.find('.');
  // At most nine digits before the dot keep std::stol in range even where long has 32 bits.
  // "12.3.4" is refused because the part after the first dot must be digits too.
  if (dot == std::string::npos || dot > 9 || !AllDigits(token.substr(0, dot)) ||
      !AllDigits(token.substr(dot + 1))) {
    return 0;
  }
  return std::stol(token.substr(0, dot));
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

WriteFileName ParseWriteFileName(const std::string& name) {
  WriteFileName parsed;
  // This older name holds two markers, so it is tested before the general search: the last marker
  // alone would make it a Temporary with the base "F.korvanex-journal".
  const std::string olderStarted = std::string(OlderJournal) + ".korvanex-new";
  if (EndsWith(name, olderStarted) && name.size() > olderStarted.size()) {
    parsed.Kind = WriteFileKind::StartedJournal;
    parsed.Base = name.substr(0, name.size() - olderStarted.size());
    return parsed;
  }
  // A token holds no marker, so the last marker starts the suffix.
  const size_t at = name.rfind(Marker);
  if (at == std::string::npos || at == 0) return parsed;
  const std::string rest = name.substr(at + std::string(Marker).size());
  const size_t dot = rest.find('.');
  const std::string word = rest.substr(0, dot);
  const std::string token = dot == std::string::npos ? "" : rest.substr(dot + 1);
  const long writer = WriterOf(token);
  // A malformed token leaves Kind at None, so a file that only resembles ours is not claimed.
  // "a.txt.korvanex-new.812.3" gives the base "a.txt" and writer 812; without a token the writer
  // stays 0.
  if (!token.empty() && writer == 0) return parsed;
  if (word == "new") {
    parsed.Kind = WriteFileKind::Temporary;
  } else if (word == "journal") {
    parsed.Kind = WriteFileKind::Journal;
  } else if (word == "started" && writer != 0) {
    parsed.Kind = WriteFileKind::StartedJournal;
  } else if (word == "lock" && token.empty()) {
    parsed.Kind = WriteFileKind::Lock;
  } else {
    return parsed;
  }
  parsed.Base = name.substr(0, at);
  parsed.Writer = writer;
  return parsed;
}

std::string NewWriteToken() {
  return "." + std::to_string(getpid()) + "." + std::to_string(++writesStarted);
}

std::string TemporaryName(const std::string& target, const std::string& token) {
  return target + ".korvanex-new" + token;
}

std::string JournalName(const std::string& first, const std::string& token) {
  return first + ".korvanex-journal" + token;
}

std::string StartedJournalName(const std::string& first, const std::string& token) {
  return first + ".korvanex-started" + token;
}

// No token here: all writers of a set have to meet at the same name.
std::string LockName(const std::string& first) { return first + ".korvanex-lock"; }

bool ProcessAlive(long pid) {
  // kill treats 0 and negative numbers as process groups, so they must not reach it.
  if (pid <= 0) return false;
  if (pid == getpid()) return true;
  // Signal 0 sends nothing and only checks; EPERM means that the process exists but belongs to
  // another user.
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  return CurrentDirectory() + "/" + path;
}

void SyncDirectory(const std::string& directory) {
  int fd = open(directory.empty() ? "/" : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// `temporaries` needs at least as many entries as `targets`, in the same order.
std::string JournalText(const std::vector<std::string>& temporaries,
                        const std::vector<std::string>& targets) {
  std::string text;
  for (size_t i = 0; i < targets.size(); ++i) {
    text += temporaries[i] + '\0' + targets[i] + '\0';
  }
  return text;
}

std::vector<std::string> JournalNames(const std::string& journalPath) {
  std::string text;
  std::vector<std::string> names;
  if (!ReadWholeFile(journalPath, text)) return names;
  size_t start = 0;
  // A last name without its NUL is dropped, so a journal cut short yields whole names only.
  for (size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1) {
    names.push_back(text.substr(start, end - start));
  }
  return names;
}

void CompleteJournal(const std::string& journalPath) {
  const std::vector<std::string> names = JournalNames(journalPath);
  for (size_t i = 0; i + 1 < names.size(); i += 2) {
    // A new file that is missing was already renamed by an earlier attempt, so the whole function
    // can be repeated after an interruption.
    if (PathExists(names[i])) rename(names[i].c_str(), names[i + 1].c_str());
  }
  // The directories are synced before the journal goes; otherwise a crash could lose the renames
  // with nothing left to redo them from.
  for (size_t i = 1; i < names.size(); i += 2) SyncDirectory(DirectoryOf(names[i]));
  unlink(journalPath.c_str());
}

void UndoJournal(const std::string& journalPath) {
  const std::vector<std::string> names = JournalNames(journalPath);
  // Even entries are the new files. The targets are left alone and so keep their old contents.
  for (size_t i = 0; i < names.size(); i += 2) unlink(names[i].c_str());
  unlink(journalPath.c_str());
}

// The list includes "." and ".." where readdir gives them, and is empty when the directory cannot
// be opened.
std::vector<std::string> DirectoryNames(const std::string& directory) {
  std::vector<std::string> names;
  DIR* d = opendir(directory.empty() ? "/" : directory.c_str());
  if (!d) return names;
  while (struct dirent* entry = readdir(d)) names.push_back(entry->d_name);
  closedir(d);
  return names;
}
