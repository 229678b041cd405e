// Child processes: a program started with an argument vector (no shell),
// its standard output and error going to a file, then polled, cancelled and
// reaped. The program talks to the free functions below; a backend (the
// Linux one, or a double of the tests) is installed once.
#pragma once

#include <string>
#include <vector>

struct ChildRequest {
  // Arguments[0] is the program: a path, or a name looked up in PATH.
  std::vector<std::string> Arguments;
  std::string WorkingDirectory;  // the child's current directory
  std::string OutputPath;        // receives its standard output and error
  // NAME=VALUE settings the child gets in place of the program's own.
  std::vector<std::string> Environment;
};

enum class ChildState { Running, Exited, Killed };

struct ChildStatus {
  ChildState State = ChildState::Running;
  int ExitCode = 0;  // Exited: the exit status; Killed: the signal
};

// Why a child could not be started.
enum class StartFault { None, ProgramMissing, Other };

class ProcessService {
 public:
  virtual ~ProcessService() = default;
  // Starts the child; `id` names it from then on. On failure `error` holds
  // the system's reason.
  virtual bool Start(const ChildRequest& request, int& id, StartFault& fault,
                     std::string& error) = 0;
  // Does not wait. Once it reports Exited or Killed the child is reaped and
  // `id` is no longer valid.
  virtual ChildStatus Poll(int id) = 0;
  // Ends the child at once, with what it started, and reaps it; `id` is no
  // longer valid.
  virtual void Cancel(int id) = 0;
  // Returns when one of the children `ids` has ended (it is then still to
  // be polled) or `mostMs` have passed, whichever comes first; may return
  // sooner. This base form only pauses for `mostMs`.
  virtual void WaitForAnEnd(const std::vector<int>& ids, int mostMs);
};

// The Linux backend, installed until another service is.
ProcessService& LinuxProcesses();
// Installs `service` (not owned); nullptr puts the Linux backend back.
void ProcessInstall(ProcessService* service);
ProcessService& Processes();

// The processors this program may run on (its affinity, which a cpuset or
// taskset narrows, rather than the machine's count); at least one.
int UsableCores();

// Ends every child of the Linux backend still running, with everything it
// started (each leads a process group of its own); for a signal that ends
// the program (async-signal-safe).
void EndChildProcessGroupsNow();
