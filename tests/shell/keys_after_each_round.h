// A process service for whole-program tests that compute with nec2c: the
// Linux backend, and each time no child is left running, the next script
// of keys is typed (the pieces of a sweep all start at once), so keys meant
// for the screen after a computation are not read by its progress screen.
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "terminal/memory_console.h"
#include "platform/processes.h"

class KeysAfterEachRound : public ProcessService {
 public:
  explicit KeysAfterEachRound(MemoryConsole& console) : console_(console) {}
  std::vector<std::string> Scripts;
  size_t MostAtOnce = 0;
  bool Start(const ChildRequest& r, int& id, StartFault& f, std::string& e) override {
    bool ok = LinuxProcesses().Start(r, id, f, e);
    if (ok) running_.insert(id);
    MostAtOnce = std::max(MostAtOnce, running_.size());
    return ok;
  }
  ChildStatus Poll(int id) override {
    ChildStatus status = LinuxProcesses().Poll(id);
    if (status.State != ChildState::Running && running_.erase(id) && running_.empty() && !Scripts.empty()) {
      console_.Type(Scripts.front());
      Scripts.erase(Scripts.begin());
    }
    return status;
  }
  void Cancel(int id) override {
    LinuxProcesses().Cancel(id);
    running_.erase(id);
  }

 private:
  MemoryConsole& console_;
  std::set<int> running_;
};

