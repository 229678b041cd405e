// The real program started as a child of the test, with its standard output
// and error in a file of its own.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "platform/files.h"

struct Finished {
  int Status = -1;  // the exit status; -1 when it ended otherwise
  int Signal = 0;   // the signal that ended it
  std::string Out;  // standard output and error together
};

class ProgramRuns {
 public:
  explicit ProgramRuns(std::string directory) : directory_(std::move(directory)) {}

  // The program with `options`, in the directory; with a `gate` it waits
  // until a byte can be read from it. `environment` entries NAME=VALUE are
  // set for it.
  pid_t Start(const std::vector<std::string>& options, int gate = -1,
              const std::vector<std::string>& environment = {}) {
    const std::string output = directory_ + "/run" + std::to_string(++runs_) + ".out";
    const pid_t child = fork();
    if (child == 0) {
      char go;
      if (gate >= 0 && read(gate, &go, 1) != 1) _exit(120);
      const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd < 0 || chdir(directory_.c_str()) != 0) _exit(121);
      dup2(fd, 1);
      dup2(fd, 2);
      for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
      std::vector<char*> argv = {const_cast<char*>(KORVANEX_EXECUTABLE)};
      for (const std::string& option : options) argv.push_back(const_cast<char*>(option.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(122);
    }
    outputs_[child] = output;
    return child;
  }
  Finished Wait(pid_t child) {
    Finished finished;
    int status = 0;
    if (waitpid(child, &status, 0) == child) {
      if (WIFEXITED(status)) finished.Status = WEXITSTATUS(status);
      if (WIFSIGNALED(status)) finished.Signal = WTERMSIG(status);
    }
    ReadWholeFile(outputs_[child], finished.Out);
    return finished;
  }
  Finished Run(const std::vector<std::string>& options, const std::vector<std::string>& environment = {}) {
    return Wait(Start(options, -1, environment));
  }

 private:
  std::string directory_;
  int runs_ = 0;
  std::map<pid_t, std::string> outputs_;
};
