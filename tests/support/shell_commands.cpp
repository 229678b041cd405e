#include "tests/support/shell_commands.h"

#include <cstdio>
#include <thread>

std::string ShellQuote(const std::string& text) {
  std::string out = "'";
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
  return done();
}
