#include "platform/temporary_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/processes.h"
#include "platform/write_journal.h"

namespace {

// The directories in use, kept where a signal handler can reach them
// without allocating.
constexpr size_t MaxLivePath = 4096;
char livePaths[MaxLiveDirectories][MaxLivePath];
volatile sig_atomic_t liveInUse[MaxLiveDirectories];

// A path too long for a slot, or one that finds no slot free, is left out, and its directory then
// goes only when its object removes it.
void TrackLive(const std::string& path) {
  if (path.size() >= MaxLivePath) return;
  for (int i = 0; i < MaxLiveDirectories; ++i) {
    if (liveInUse[i]) continue;
    path.copy(livePaths[i], path.size());
    livePaths[i][path.size()] = '\0';
    // The flag goes up after the path is written, because the handler reads the path of each slot
    // whose flag is set.
    liveInUse[i] = 1;
    return;
  }
}

void ForgetLive(const std::string& path) {
  for (int i = 0; i < MaxLiveDirectories; ++i) {
    if (liveInUse[i] && path == livePaths[i]) liveInUse[i] = 0;
  }
}

// Only system calls: the entries are read with getdents64.
void RemoveFlatDirectory(const char* path) {
  int dir = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    alignas(8) char buffer[4096];
    for (;;) {
      // One call fills the buffer with several records; 0 means the end and a negative result an
      // error, and both stop the loop.
      long got = syscall(SYS_getdents64, dir, buffer, sizeof buffer);
      if (got <= 0) break;
      for (long at = 0; at < got;) {
        struct LinuxDirent {
          unsigned long long Inode;
          long long Offset;
          unsigned short Length;
          unsigned char Type;
          char Name[1];
        };
        const LinuxDirent* entry = reinterpret_cast<const LinuxDirent*>(buffer + at);
        const char* name = entry->Name;
        bool dots = name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
        if (!dots) unlinkat(dir, name, 0);
        at += entry->Length;
      }
    }
    close(dir);
  }
  rmdir(path);
}

}  // namespace

namespace {
void (*volatile endingHook)() = nullptr;
}  // namespace

void SetEndingSignalHook(void (*hook)()) { endingHook = hook; }

void RemoveTemporaryDirectoriesNow() {
  if (void (*hook)() = endingHook) hook();
  for (int i = 0; i < MaxLiveDirectories; ++i) {
    if (!liveInUse[i]) continue;
    liveInUse[i] = 0;
    RemoveFlatDirectory(livePaths[i]);
  }
}

namespace {

void RemoveAndEnd(int signal) {
  EndChildProcessGroupsNow();
  RemoveTemporaryDirectoriesNow();
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  raise(signal);
}

}  // namespace

void RemoveTemporaryDirectoriesOnEndingSignals() {
  struct sigaction ending {};
  ending.sa_handler = RemoveAndEnd;
  sigemptyset(&ending.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &ending, nullptr);
}

TemporaryDirectory::~TemporaryDirectory() { Remove(); }

namespace {

constexpr const char* Prefix = "korvanex-";

// "korvanex-PID-XXXXXX" as its PID; 0 for any other name.
long OwnerOf(const std::string& name) {
  if (name.rfind(Prefix, 0) != 0) return 0;
  const size_t start = std::strlen(Prefix);
  const size_t dash = name.find('-', start);
  if (dash == std::string::npos || dash == start || dash - start > 9 || name.size() - dash != 7 ||
      name.find_first_not_of("0123456789", start) != dash) {
    return 0;
  }
  return std::stol(name.substr(start, dash - start));
}

// The private directories of runs whose program is gone (ended by SIGKILL,
// say, which no handler sees): removed at a program's first run there.
void RemoveDirectoriesOfEndedPrograms(const std::string& base) {
  static std::string swept;
  if (swept == base) return;
  swept = base;
  for (const std::string& name : DirectoryNames(base)) {
    const long owner = OwnerOf(name);
    if (owner == 0 || ProcessAlive(owner)) continue;
    const std::string path = base + "/" + name;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid()) {
      RemoveFlatDirectory(path.c_str());
    }
  }
}

}  // namespace

bool TemporaryDirectory::Create(std::string& error, const std::string& parent) {
  Remove();
  const char* variable = std::getenv("TMPDIR");
  const std::string base = !parent.empty() ? parent : variable && *variable ? variable : "/tmp";
  // Only this machine's own temporary directory: a parent given may be
  // shared with other machines, whose process ids mean nothing here.
  if (parent.empty()) RemoveDirectoriesOfEndedPrograms(base);
  // The owner's process id in the name tells a later run whether its
  // program is gone.
  std::string pattern = base + "/" + Prefix + std::to_string(getpid()) + "-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) {
    error = std::string("cannot create a temporary directory in ") +
            pattern.substr(0, pattern.rfind('/')) + ": " + std::strerror(errno);
    return false;
  }
  path_ = name.data();
  TrackLive(path_);
  return true;
}

void TemporaryDirectory::Remove() {
  if (path_.empty()) return;
  ForgetLive(path_);
  // Only the run's own flat files live here; nothing nested.
  RemoveFlatDirectory(path_.c_str());
  path_.clear();
}

long long AvailableMemoryBytes() {
  std::ifstream info("/proc/meminfo");
  std::string key;
  long long kilobytes;
  std::string unit;
  while (info >> key >> kilobytes >> unit) {
    if (key == "MemAvailable:") return kilobytes * 1024;
  }
  return -1;
}
