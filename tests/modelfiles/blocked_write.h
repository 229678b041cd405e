// A replacing write whose second new file the system refuses: when the
// write's journal is started, a directory takes the name of the second new
// file the journal lists, so that the first file is written whole and the
// second fails.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/files.h"

namespace blocked_write {

inline std::string Directory;

inline void BlockSecondFile(WriteStep step) {
  if (step != WriteStep::JournalStarted) return;
  for (const auto& entry : std::filesystem::directory_iterator(Directory)) {
    if (entry.path().filename().string().find(".korvanex-started.") == std::string::npos) continue;
    std::string journal;
    ReadWholeFile(entry.path(), journal);
    // NUL-ended names: new file, target, new file, target.
    const size_t second = journal.find('\0', journal.find('\0') + 1) + 1;
    mkdir(journal.substr(second, journal.find('\0', second) - second).c_str(), 0777);
  }
}

// Blocks the second file of every replacing write in `directory` until
// the object goes.
struct Blocked {
  explicit Blocked(const std::string& directory) {
    Directory = directory;
    ObserveWriteSteps(BlockSecondFile);
  }
  ~Blocked() { ObserveWriteSteps(nullptr); }
};

}  // namespace blocked_write
