#include "platform/temporary_directory.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

TemporaryDirectory::~TemporaryDirectory() { Remove(); }

bool TemporaryDirectory::Create(std::string& error) {
  Remove();
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/korvanex-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) {
    error = std::string("cannot create a temporary directory in ") +
            pattern.substr(0, pattern.rfind('/')) + ": " + std::strerror(errno);
    return false;
  }
  path_ = name.data();
  return true;
}

void TemporaryDirectory::Remove() {
  if (path_.empty()) return;
  // Only the run's own flat files live here; nothing nested.
  if (DIR* dir = opendir(path_.c_str())) {
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    for (const std::string& name : names) unlink((path_ + "/" + name).c_str());
  }
  rmdir(path_.c_str());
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
