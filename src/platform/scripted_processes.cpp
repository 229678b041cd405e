/*
 * Plays one child process from settings: Start records the request, then fails as told or marks a
 * child running, which Poll and Cancel bring to its end.
 */
#include "platform/scripted_processes.h"

bool ScriptedProcesses::Start(const ChildRequest& request, int& id, StartFault& fault,
                              std::string& error) {
  LastRequest = request;
  fault = FailStart;
  if (FailStart != StartFault::None) {
    error = FailStart == StartFault::ProgramMissing ? "No such file or directory" : "refused";
    return false;
  }
  if (OnStart) OnStart(request);
  ++Started;
  polls_ = 0;
  Running = true;
  id = Started;
  return true;
}

ChildStatus ScriptedProcesses::Poll(int) {
  if (!Running) return {ChildState::Killed, 9};
  ++polls_;
  if (OnPoll) OnPoll(polls_);
  // With PollsUntilExit at 0 or 1, the first poll already reports the exit.
  if (PollsUntilExit >= 0 && polls_ >= PollsUntilExit) {
    Running = false;
    return {ChildState::Exited, ExitCode};
  }
  return {};
}

void ScriptedProcesses::Cancel(int) {
  if (Running) ++Cancelled;
  Running = false;
}
