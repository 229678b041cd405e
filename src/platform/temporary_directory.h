// A private directory for the files of one child run (mode 0700, under
// TMPDIR or /tmp, named korvanex-PID-XXXXXX after its program's process
// id), removed with everything in it when the object ends. The first one a
// program makes removes those of programs that are gone.
#pragma once

#include <string>

class TemporaryDirectory {
 public:
  TemporaryDirectory() = default;
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  // Creates the directory (in `parent` when one is given, else under TMPDIR
  // or /tmp); on failure `error` says why.
  bool Create(std::string& error, const std::string& parent = "");
  // Removes it now (also done by the destructor).
  void Remove();
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// How many temporary directories a signal can still remove at once; runs
// that go on together (a sweep's pool) stay within it.
constexpr int MaxLiveDirectories = 64;

// Removes every temporary directory still in use, with the files in it;
// for a signal that ends the program (async-signal-safe).
void RemoveTemporaryDirectoriesNow();
// A function run first by RemoveTemporaryDirectoriesNow, for work outside
// this machine that an ending program must stop too (a cluster's jobs); it
// must be async-signal-safe. nullptr for none.
void SetEndingSignalHook(void (*hook)());
// For the command-line paths, which leave the terminal alone: SIGINT,
// SIGTERM and SIGHUP first end the children with what they started and
// remove the directories in use, then end the program as the signal does
// by default.
void RemoveTemporaryDirectoriesOnEndingSignals();

// Bytes of memory the system can still give without swapping (MemAvailable);
// -1 when it cannot be read.
long long AvailableMemoryBytes();
