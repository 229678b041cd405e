// The process service of the tests: no program runs; the test says what a
// started child does and when it ends, and sees what was asked of it.
#pragma once

#include <functional>

#include "platform/processes.h"

class ScriptedProcesses : public ProcessService {
 public:
  // Called when a child is started, to write what it would have written.
  std::function<void(const ChildRequest&)> OnStart;
  // Called at every poll of a running child with the number of the poll
  // (from 1).
  std::function<void(int)> OnPoll;
  // Polls after which the child exits with ExitCode; negative: it runs
  // until cancelled.
  int PollsUntilExit = -1;
  int ExitCode = 0;
  StartFault FailStart = StartFault::None;  // not None: Start fails so

  int Started = 0;
  int Cancelled = 0;
  bool Running = false;
  ChildRequest LastRequest;

  bool Start(const ChildRequest& request, int& id, StartFault& fault,
             std::string& error) override;
  ChildStatus Poll(int id) override;
  void Cancel(int id) override;

 private:
  int polls_ = 0;
};
