/*
 * Copies the message to static storage, installs a SIGALRM handler and only then starts a one-shot
 * timer, so the handler finds its data ready.
 */
#include "platform/run_deadline.h"

#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <cmath>
#include <cstring>

#include "platform/processes.h"
#include "platform/temporary_directory.h"

namespace {

// Kept where the signal handler can write it without allocating.
char deadlineMessage[4096];
size_t deadlineMessageLength = 0;

void OnDeadline(int) {
  EndChildProcessGroupsNow();
  RemoveTemporaryDirectoriesNow();
  for (size_t done = 0; done < deadlineMessageLength;) {
    const ssize_t n = write(STDERR_FILENO, deadlineMessage + done, deadlineMessageLength - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // Unlike exit, this runs no atexit handlers or static destructors, which are unsafe inside a
  // signal handler.
  _exit(1);
}

}  // namespace

bool ArmRunDeadline(long double seconds, const std::string& message) {
  deadlineMessageLength = std::min(message.size(), sizeof deadlineMessage);
  std::memcpy(deadlineMessage, message.data(), deadlineMessageLength);
  struct sigaction action {};
  action.sa_handler = OnDeadline;
  // Holds back other blockable signals, so a SIGINT handler cannot start halfway through this
  // cleanup.
  sigfillset(&action.sa_mask);
  if (sigaction(SIGALRM, &action, nullptr) != 0) return false;
  const long double whole = std::floor(seconds);
  itimerval timer{};
  timer.it_value.tv_sec = static_cast<time_t>(whole);
  // 2.5 seconds gives tv_sec 2 and tv_usec 500000.
  timer.it_value.tv_usec = static_cast<suseconds_t>((seconds - whole) * 1e6L);
  // A zero it_value would disarm the timer, so a fraction below one microsecond is raised to one.
  if (timer.it_value.tv_sec == 0 && timer.it_value.tv_usec == 0) timer.it_value.tv_usec = 1;
  return setitimer(ITIMER_REAL, &timer, nullptr) == 0;
}

void DisarmRunDeadline() {
  itimerval off{};
  // Cancels the pending timer only; the SIGALRM handler stays installed.
  setitimer(ITIMER_REAL, &off, nullptr);
}
