/*
 * Runs shell commands, polls for conditions and finds processes through /proc, so that a test can
 * stop a tmux server and wait for what it ran. ProcessStatus parses one process's entry;
 * ChildrenOf and DescendantsOf build the process tree from it, and ProcessEnded judges a single
 * process. StopTmuxServer joins them: it lists the processes first, kills the server, then polls
 * until the listed ones have ended.
 */
#include "tests/support/shell_commands.h"

#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// The parent and state of process `pid` (false when it is gone).
bool ProcessStatus(const std::string& pid, pid_t& parent, char& state) {
  std::ifstream in("/proc/" + pid + "/stat");
  std::stringstream text;
  text << in.rdbuf();
  const std::string stat = text.str();
  // The command name stands in parentheses and may itself hold spaces or ')', so parsing starts
  // after the last one: "42 (a) b) S 7" gives state S and parent 7.
  const size_t close = stat.rfind(')');
  int ppid = 0;
  if (close == std::string::npos || std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) != 2) {
    return false;
  }
  parent = ppid;
  return true;
}

// Gone, or ended and waiting to be reaped (a zombie does nothing more).
bool ProcessEnded(pid_t pid) {
  pid_t parent;
  char state;
  return !ProcessStatus(std::to_string(pid), parent, state) || state == 'Z' || state == 'X';
}

std::vector<pid_t> DescendantsOf(pid_t root) {
  std::vector<pid_t> found = ChildrenOf(root);
  for (size_t i = 0; i < found.size(); ++i) {
    // The list grows while it is walked, which brings in grandchildren; an index stays valid when
    // push_back reallocates.
    for (pid_t child : ChildrenOf(found[i])) found.push_back(child);
  }
  return found;
}

}  // namespace

std::string ShellQuote(const std::string& text) {
  std::string out = "'";
  // Nothing can be escaped inside single quotes, so the quoting is closed and reopened: it's
  // becomes 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

bool PollUntil(const std::function<bool()>& done, std::chrono::seconds limit,
               const std::function<void()>& nudge) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point start = Clock::now(), lastNudge = start;
  while (Clock::now() - start < limit) {
    if (done()) return true;
    if (nudge && Clock::now() - lastNudge >= std::chrono::seconds(1)) {
      nudge();
      lastNudge = Clock::now();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // One last look, for a condition that came true during the final sleep.
  return done();
}

std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  std::error_code error;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    pid_t ppid;
    char state;
    if (ProcessStatus(name, ppid, state) && ppid == parent) children.push_back(std::stoi(name));
  }
  return children;
}

void StopTmuxServer(const std::string& socket) {
  const std::string tmux = "tmux -S " + ShellQuote(socket) + " ";
  std::vector<pid_t> processes;
  std::istringstream server(CommandOutput(tmux + "display-message -p '#{pid}' 2>/dev/null"));
  pid_t pid = 0;
  if (server >> pid && pid > 0) {
    // Taken before the kill: once the server is gone its children get another parent and can't be
    // traced from it.
    processes = DescendantsOf(pid);
    processes.push_back(pid);
  }
  (void)std::system((tmux + "kill-server 2>/dev/null").c_str());
  PollUntil(
      [&] {
        for (pid_t process : processes) {
          if (!ProcessEnded(process)) return false;
        }
        return true;
      },
      std::chrono::seconds(10));
}
