// The executable run as a child process, beside references run the same
// way in the same run:
// - the CPU time of a batch call's start (--version) against /bin/true;
// - the peak memory of --compute on a deck of a large output against that
//   of nec2c computing the same deck by itself (aim: at most twice nec2c's
//   peak and 20 MB). Two decks: a full-sphere pattern, whose points are the
//   record (kept for the pictures), and near fields of the same output
//   size, which the record does not keep; the second shows what reading
//   costs.
// KORVANEX_BENCH_LONG=1 makes the outputs about 79 MB (briefly about 8 MB).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files.h"

namespace {

bool LongMode() {
  const char* value = std::getenv("KORVANEX_BENCH_LONG");
  return value && *value && std::string(value) != "0";
}

struct ChildUse {
  double CpuMs = 0;
  long PeakKb = 0;
  bool Ok = false;
};

// Runs the program with its output thrown away and waits for it.
ChildUse RunChild(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ChildUse use;
  const pid_t pid = fork();
  if (pid == 0) {
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return use;
  use.CpuMs = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  use.PeakKb = usage.ru_maxrss;
  use.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return use;
}

double MedianCpuMs(const std::vector<std::string>& arguments, int runs) {
  std::vector<double> times;
  for (int r = 0; r < runs; ++r) times.push_back(RunChild(arguments).CpuMs);
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void BM_BatchCallStart(benchmark::State& state) {
  for (auto _ : state) {
    state.counters["version_cpu_ms"] = MedianCpuMs({KORVANEX_EXECUTABLE, "--version"}, 41);
    state.counters["bin_true_cpu_ms"] = MedianCpuMs({"/bin/true"}, 41);
  }
  state.counters["aim_ms"] = 2;
}
BENCHMARK(BM_BatchCallStart)->Iterations(1)->Unit(benchmark::kMillisecond);

// The peak of --compute and of nec2c alone on `deck`, written to a file.
void PeakOf(benchmark::State& state, const std::string& deck) {
  char name[] = "/tmp/korvanex-bench-XXXXXX";
  if (!mkdtemp(name)) {
    state.SkipWithError("no temporary directory");
    return;
  }
  const std::string dir = name, deckPath = dir + "/deck.nec", outPath = dir + "/deck.out";
  std::string error;
  WriteFileReplacing(deckPath, deck, error);
  for (auto _ : state) {
    const ChildUse program = RunChild({KORVANEX_EXECUTABLE, "--compute=" + deckPath});
    const ChildUse engine = RunChild({"nec2c", "-i", deckPath, "-o", outPath});
    if (!program.Ok || !engine.Ok) state.SkipWithError("the deck was not computed");
    state.counters["compute_peak_mb"] = static_cast<double>(program.PeakKb) / 1024.0;
    state.counters["nec2c_peak_mb"] = static_cast<double>(engine.PeakKb) / 1024.0;
    state.counters["aim_mb"] = 2 * static_cast<double>(engine.PeakKb) / 1024.0 + 20;
    std::string output;
    ReadWholeFile(outPath, output);
    state.counters["output_mb"] = static_cast<double>(output.size()) / (1024.0 * 1024.0);
  }
  RemoveFile(deckPath);
  RemoveFile(outPath);
  rmdir(dir.c_str());
}

void BM_ComputePeakMemoryOfAPattern(benchmark::State& state) {
  const int frequencies = LongMode() ? 10 : 1;
  PeakOf(state, "CM full sphere at one degree\nCE\nGW 1 11 0 0 -2.5 0 0 2.5 0.001\nGE 0\nFR 0 " +
                    std::to_string(frequencies) + " 0 0 28 0.1\nEX 0 1 6 0 1 0\nRP 0 181 361 1000 0 0 1 1\nEN\n");
}
BENCHMARK(BM_ComputePeakMemoryOfAPattern)->Iterations(1)->Unit(benchmark::kMillisecond);

// nec2c computes near fields at one frequency only: the box grows instead.
void BM_ComputePeakMemoryOfNearFields(benchmark::State& state) {
  const std::string points = LongMode() ? "100 100 90" : "40 40 30";
  PeakOf(state, "CM near fields in a box\nCE\nGW 1 11 0 0 -2.5 0 0 2.5 0.001\nGE 0\nFR 0 1 0 0 28 0\n"
                "EX 0 1 6 0 1 0\nNE 0 " + points + " -4 -4 -3 0.08 0.08 0.08\nEN\n");
}
BENCHMARK(BM_ComputePeakMemoryOfNearFields)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
