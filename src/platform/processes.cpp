#include "platform/processes.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

ProcessService* Installed = nullptr;

// The process groups of the children still running, where a signal
// handler can reach them: each child leads a group of its own, so that
// what it starts (a wrapper's own child) ends with it.
constexpr int MaxLiveGroups = 128;
volatile sig_atomic_t liveGroups[MaxLiveGroups];

void TrackGroup(pid_t group) {
  for (volatile sig_atomic_t& slot : liveGroups) {
    if (slot == 0) {
      slot = group;
      return;
    }
  }
}

// Ends what is left of the group (the child itself is gone or going).
void EndGroup(pid_t group) {
  kill(-group, SIGKILL);
  for (volatile sig_atomic_t& slot : liveGroups) {
    if (slot == group) slot = 0;
  }
}

// The program's environment with the request's settings in place of those
// of the same names; made before the fork, since the child may not allocate.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& settings) {
  std::vector<std::string> all;
  for (char** entry = environ; *entry; ++entry) {
    const std::string current = *entry;
    const size_t equals = current.find('=');
    const std::string name = current.substr(0, equals == std::string::npos ? current.size() : equals + 1);
    bool replaced = false;
    for (const std::string& setting : settings) replaced = replaced || setting.compare(0, name.size(), name) == 0;
    if (!replaced) all.push_back(current);
  }
  all.insert(all.end(), settings.begin(), settings.end());
  return all;
}

// Only async-signal-safe calls between fork and exec; a failure is sent
// back through `report` as the errno value.
[[noreturn]] void RunChild(const ChildRequest& request, char* const* argv, char* const* envp, int report) {
  // The child ends with the program, so a killed KORVANEX leaves no orphan.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  setpgid(0, 0);
  int output = open(request.OutputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
  int failure = 0;
  if (output < 0 || input < 0) failure = errno;
  if (failure == 0 && (dup2(input, 0) < 0 || dup2(output, 1) < 0 || dup2(output, 2) < 0)) {
    failure = errno;
  }
  if (failure == 0 && chdir(request.WorkingDirectory.c_str()) != 0) failure = errno;
  if (failure == 0) {
    execvpe(argv[0], argv, envp);
    failure = errno;
  }
  ssize_t written = write(report, &failure, sizeof failure);
  (void)written;
  _exit(127);
}

class LinuxProcessService : public ProcessService {
 public:
  bool Start(const ChildRequest& request, int& id, StartFault& fault,
             std::string& error) override {
    fault = StartFault::Other;
    if (request.Arguments.empty()) {
      error = "no program named";
      return false;
    }
    std::vector<char*> argv;
    for (const std::string& argument : request.Arguments) {
      argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const std::vector<std::string> settings = ChildEnvironment(request.Environment);
    std::vector<char*> envp;
    for (const std::string& setting : settings) envp.push_back(const_cast<char*>(setting.c_str()));
    envp.push_back(nullptr);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
      error = std::strerror(errno);
      return false;
    }
    pid_t pid = fork();
    if (pid < 0) {
      error = std::strerror(errno);
      close(report[0]);
      close(report[1]);
      return false;
    }
    if (pid == 0) RunChild(request, argv.data(), envp.data(), report[1]);
    // Also here, so that the group exists whichever of the two runs first.
    setpgid(pid, pid);
    TrackGroup(pid);
    close(report[1]);
    // The pipe closes without data when exec succeeded.
    int failure = 0;
    ssize_t got;
    do {
      got = read(report[0], &failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got == static_cast<ssize_t>(sizeof failure)) {
      int status;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      EndGroup(pid);
      fault = failure == ENOENT ? StartFault::ProgramMissing : StartFault::Other;
      error = std::strerror(failure);
      return false;
    }
    fault = StartFault::None;
    id = static_cast<int>(pid);
    return true;
  }

  ChildStatus Poll(int id) override {
    int status = 0;
    pid_t done;
    do {
      done = waitpid(id, &status, WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done == 0) return {};
    EndGroup(id);
    if (done < 0) return {ChildState::Killed, 0};  // already reaped elsewhere
    return Decode(status);
  }

  // A process descriptor of each child turns readable when it ends; a
  // kernel without them (before 5.3) leaves the plain pause.
  void WaitForAnEnd(const std::vector<int>& ids, int mostMs) override {
    std::vector<pollfd> ends;
    bool allOpened = true;
    for (int id : ids) {
      const int fd = static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(id), 0));
      if (fd < 0) {
        allOpened = false;
        break;
      }
      ends.push_back({fd, POLLIN, 0});
    }
    if (allOpened && !ends.empty()) {
      poll(ends.data(), ends.size(), mostMs);
    } else {
      ProcessService::WaitForAnEnd(ids, mostMs);
    }
    for (const pollfd& end : ends) close(end.fd);
  }

  void Cancel(int id) override {
    kill(-id, SIGKILL);
    kill(id, SIGKILL);
    int status;
    while (waitpid(id, &status, 0) < 0 && errno == EINTR) {
    }
    EndGroup(id);
  }

 private:
  // An exit with 3 gives Exited and 3; a death by SIGKILL gives Killed and 9.
  static ChildStatus Decode(int status) {
    if (WIFEXITED(status)) return {ChildState::Exited, WEXITSTATUS(status)};
    return {ChildState::Killed, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
  }
};

}  // namespace

void ProcessService::WaitForAnEnd(const std::vector<int>&, int mostMs) {
  std::this_thread::sleep_for(std::chrono::milliseconds(mostMs));
}

ProcessService& LinuxProcesses() {
  static LinuxProcessService service;
  return service;
}

void ProcessInstall(ProcessService* service) { Installed = service; }

void EndChildProcessGroupsNow() {
  for (volatile sig_atomic_t& slot : liveGroups) {
    if (slot != 0) kill(-static_cast<pid_t>(slot), SIGKILL);
  }
}

ProcessService& Processes() { return Installed ? *Installed : LinuxProcesses(); }

int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}
