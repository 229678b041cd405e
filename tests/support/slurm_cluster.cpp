/*
 * Brings up munged, slurmctld and slurmd as children of the test process and takes them down
 * again. Start() writes key and settings into a fresh directory, points SLURM_CONF at them and
 * starts munged before the two Slurm daemons; WaitForIdleNode() then polls sinfo until the node is
 * idle. Daemons and client commands alike go through StartProgram(), and the pids and log files it
 * leaves are what the waiting, the error texts and Stop() work from. SLURM_CONF belongs to the
 * whole process, so only one cluster should be alive at a time.
 */
#include "tests/support/slurm_cluster.h"

#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// Port 0 in the zeroed address lets the kernel pick an unused port, which getsockname() then reads
// back.
int FreePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(s);
  return port;
}

// Starts a program in a session of its own, its output into `log`. It ends
// with the test's process, so a test killed at its time limit leaves no
// daemon behind.
int StartProgram(const std::vector<std::string>& arguments, const std::string& log) {
  const pid_t parent = getpid();
  pid_t child = fork();
  if (child == 0) {
    // The new session makes the child leader of its own process group, which Stop() relies on when
    // it signals -daemon.
    setsid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The death signal covers only a parent that ends after prctl(). If it ended before that, the
    // child already has another parent and must leave by itself.
    if (getppid() != parent) _exit(127);
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    int in = open("/dev/null", O_RDONLY);
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
    }
    if (in >= 0) dup2(in, 0);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp() failed; 127 is also the shell's status for a command it cannot
    // find.
    _exit(127);
  }
  return child;
}

// Looks every 20 ms and reaps the child once it has ended; only then is `status` filled in. For
// 10000 ms that makes 501 looks, the first one at once. After false the child still has to be
// reaped by the caller.
bool WaitFor(pid_t child, int milliseconds, int& status) {
  for (int waited = 0; waited <= milliseconds; waited += 20) {
    if (waitpid(child, &status, WNOHANG) == child) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Reads up to the end of the stream, not by file size, so it also works for /proc files, which
// report size 0. A file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void RemoveTree(const std::string& path) {
  DIR* dir = opendir(path.c_str());
  if (dir) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      std::string inner = path + "/" + name;
      struct stat info;
      // lstat() does not follow links, so a link to a directory is itself unlinked and the tree it
      // points to stays untouched.
      if (lstat(inner.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        RemoveTree(inner);
      } else {
        unlink(inner.c_str());
      }
    }
    closedir(dir);
  }
  rmdir(path.c_str());
}

// Processes whose environment names this cluster's settings: the daemons'
// helpers (slurmstepd) and the jobs' tasks.
std::vector<pid_t> ProcessesOf(const std::string& conf) {
  std::vector<pid_t> found;
  const std::string mark = "SLURM_CONF=" + conf;
  DIR* proc = opendir("/proc");
  if (!proc) return found;
  while (dirent* entry = readdir(proc)) {
    pid_t pid = std::atoi(entry->d_name);
    // Names that are not numbers give 0 from atoi(). The test's own pid is left out because Stop()
    // kills every pid returned.
    if (pid <= 0 || pid == getpid()) continue;
    std::string environment = ReadFile("/proc/" + std::string(entry->d_name) + "/environ");
    for (size_t at = 0; at < environment.size();) {
      size_t end = environment.find('\0', at);
      if (end == std::string::npos) end = environment.size();
      // The entries of environ are separated by NUL bytes. The whole entry has to match, so a
      // longer path that merely begins with this one does not count.
      if (environment.compare(at, end - at, mark) == 0) {
        found.push_back(pid);
        break;
      }
      at = end + 1;
    }
  }
  closedir(proc);
  return found;
}

}  // namespace

SlurmCluster::SlurmCluster() {
  // A failed start is cleaned up at once; problem_ already holds the log texts by then, so it
  // outlives the directory. The destructor's Stop() then finds directory_ empty and does nothing.
  started_ = Start();
  if (!started_) Stop();
}

SlurmCluster::~SlurmCluster() { Stop(); }

bool SlurmCluster::Start() {
  char pattern[] = "/tmp/korvanex-slurm-XXXXXX";
  if (!mkdtemp(pattern)) {
    problem_ = "no temporary directory for the cluster";
    return false;
  }
  directory_ = pattern;
  // munged wants the path to its socket open to everyone.
  chmod(directory_.c_str(), 0755);
  for (const char* sub : {"/state", "/spool", "/jobs"}) mkdir((directory_ + sub).c_str(), 0700);
  {
    std::ifstream random("/dev/urandom", std::ios::binary);
    std::string key(1024, '\0');
    random.read(key.data(), static_cast<std::streamsize>(key.size()));
    std::ofstream(directory_ + "/munge.key", std::ios::binary) << key;
    chmod((directory_ + "/munge.key").c_str(), 0600);
  }
  const passwd* user = getpwuid(getuid());
  const std::string userName = user ? user->pw_name : "root";
  const int controllerPort = FreePort();
  // FreePort() has closed its socket by now, so the kernel may hand out the same port again; the
  // two daemons need different ones.
  int nodePort = FreePort();
  while (nodePort == controllerPort) nodePort = FreePort();
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::string& d = directory_;
  std::ofstream conf(d + "/slurm.conf");
  conf << "ClusterName=korvanextest\nSlurmctldHost=localhost\n"
       << "SlurmctldPort=" << controllerPort << "\nSlurmdPort=" << nodePort << "\n"
       << "AuthType=auth/munge\nAuthInfo=socket=" << d << "/munge.sock\nCredType=cred/munge\n"
       << "SlurmUser=" << userName << "\nSlurmdUser=" << userName << "\n"
       << "StateSaveLocation=" << d << "/state\nSlurmdSpoolDir=" << d << "/spool\n"
       << "SlurmctldPidFile=" << d << "/slurmctld.pid\nSlurmdPidFile=" << d << "/slurmd.pid\n"
       << "SlurmctldLogFile=" << d << "/slurmctld.log\nSlurmdLogFile=" << d << "/slurmd.log\n"
       << "ProctrackType=proctrack/linuxproc\nTaskPlugin=task/none\n"
       << "SchedulerType=sched/backfill\nSelectType=select/cons_tres\nSelectTypeParameters=CR_Core\n"
       << "SchedulerParameters=sched_interval=1\n"
       << "ReturnToService=2\nJobAcctGatherType=jobacct_gather/none\n"
       << "AccountingStorageType=accounting_storage/none\nMpiDefault=none\nMessageTimeout=5\n"
       << "NodeName=localhost NodeAddr=127.0.0.1 CPUs=" << cores << " State=UNKNOWN\n"
       << "PartitionName=debug Nodes=localhost Default=YES MaxTime=INFINITE State=UP OverSubscribe=FORCE:4\n";
  // Flushes the settings to the file before a daemon reads them; `conf` itself lives until the
  // function returns.
  conf.close();
  const std::string confPath = d + "/slurm.conf";
  const char* old = std::getenv("SLURM_CONF");
  // Saved before any return that leaves directory_ set, so Stop() can rely on hadConf_ whenever it
  // has something to undo.
  hadConf_ = old != nullptr;
  if (old) oldConf_ = old;
  setenv("SLURM_CONF", confPath.c_str(), 1);

  // -F here and -D below keep the daemons in the foreground, so the pid from fork() stays the
  // daemon's own and can be waited for.
  daemons_.push_back(StartProgram({"munged", "-F", "-f", "--socket=" + d + "/munge.sock",
                                   "--key-file=" + d + "/munge.key", "--log-file=" + d + "/munged.log",
                                   "--pid-file=" + d + "/munged.pid", "--seed-file=" + d + "/munged.seed"},
                                  d + "/munged.out"));
  // The Slurm daemons authenticate through this socket, so they are started only once it exists.
  for (int waited = 0; access((d + "/munge.sock").c_str(), F_OK) != 0; waited += 20) {
    if (waited > 10000) {
      problem_ = "munged did not start: " + ReadFile(d + "/munged.out") + ReadFile(d + "/munged.log");
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  daemons_.push_back(StartProgram({"slurmctld", "-D", "-i", "-f", confPath}, d + "/slurmctld.out"));
  daemons_.push_back(StartProgram({"slurmd", "-D", "-f", confPath, "-N", "localhost"}, d + "/slurmd.out"));
  return WaitForIdleNode();
}

bool SlurmCluster::WaitForIdleNode() {
  std::string state;
  // 150 looks with 200 ms between them give the node about 30 s, plus the time sinfo takes.
  for (int look = 0; look < 150; ++look) {
    for (pid_t daemon : daemons_) {
      int status;
      if (waitpid(daemon, &status, WNOHANG) == daemon) {
        problem_ = "a Slurm daemon ended at its start: " + ReadFile(directory_ + "/slurmctld.out") +
                   ReadFile(directory_ + "/slurmd.out") + ReadFile(directory_ + "/slurmctld.log") +
                   ReadFile(directory_ + "/slurmd.log");
        // waitpid() has reaped this daemon and its pid may be used again, so it becomes 0, which
        // Stop() skips.
        for (pid_t& d : daemons_) d = d == daemon ? 0 : d;
        return false;
      }
    }
    if (Run({"sinfo", "--noheader", "--format=%T"}, state) == 0 && state.starts_with("idle")) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  problem_ = "the cluster's node did not become idle (sinfo: " + state + ")\n" +
             ReadFile(directory_ + "/slurmctld.log") + ReadFile(directory_ + "/slurmd.log");
  return false;
}

int SlurmCluster::Run(const std::vector<std::string>& arguments, std::string& output) const {
  const std::string log = directory_ + "/command.out";
  // StartProgram() appends to its log, so the last command's output has to go first. All commands
  // share this one file and must not overlap.
  unlink(log.c_str());
  pid_t child = StartProgram(arguments, log);
  int status = 0;
  if (child < 0 || !WaitFor(child, 60000, status)) {
    if (child > 0) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
    }
    output = "(no answer)";
    return -1;
  }
  output = ReadFile(log);
  // -1 stands for a command ended by a signal, as it does above for one that gave no answer within
  // 60 s.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string SlurmCluster::Queue() const {
  std::string listing;
  Run({"squeue", "--noheader", "--array", "--format=%i %T"}, listing);
  return listing;
}

// The order matters: jobs are cancelled while the daemons can still answer and SLURM_CONF still
// points here, since scancel would otherwise reach the user's own cluster. The directory goes
// last, after the processes writing to it.
void SlurmCluster::Stop() {
  if (directory_.empty()) return;
  const std::string conf = directory_ + "/slurm.conf";
  if (started_) {
    std::string ignored;
    Run({"scancel", "--user=" + std::to_string(getuid())}, ignored);
  }
  // All daemons get the signal before the first wait, so they shut down side by side.
  for (pid_t daemon : daemons_) {
    if (daemon > 0) kill(daemon, SIGTERM);
  }
  for (pid_t daemon : daemons_) {
    int status;
    if (daemon > 0 && !WaitFor(daemon, 10000, status)) {
      kill(-daemon, SIGKILL);
      kill(daemon, SIGKILL);
      waitpid(daemon, &status, 0);
    }
  }
  daemons_.clear();
  // Catches helpers and job tasks that moved to sessions of their own, which the group signal
  // above does not reach.
  for (pid_t left : ProcessesOf(conf)) kill(left, SIGKILL);
  if (hadConf_) {
    setenv("SLURM_CONF", oldConf_.c_str(), 1);
  } else {
    unsetenv("SLURM_CONF");
  }
  RemoveTree(directory_);
  directory_.clear();
}
