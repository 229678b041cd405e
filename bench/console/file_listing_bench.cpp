// The directory browser on a directory of 5,000 models: from the directory
// question to the listing drawn and the first file chosen. The reference is
// the bare reading of the same directory's names.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/file_chooser.h"
#include "terminal/console.h"
#include "terminal/memory_console.h"

namespace {

constexpr int ModelCount = 5000;

// A directory of ModelCount small model files, made once for the run and
// removed at its end.
struct ModelFolder {
  std::string Path;
  ModelFolder() {
    char pattern[] = "/tmp/korvanex-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    Path = pattern;
    for (int i = 0; i < ModelCount; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "/MODEL%04d.he", i);
      std::ofstream(Path + name) << "x";
    }
  }
  ~ModelFolder() {
    std::error_code ignored;
    if (!Path.empty()) std::filesystem::remove_all(Path, ignored);
  }
};

const std::string& ModelDirectory() {
  static ModelFolder folder;
  return folder.Path;
}

void ReadingTheNamesReference(benchmark::State& state) {
  const std::string& dir = ModelDirectory();
  for (auto _ : state) {
    int count = 0;
    DIR* d = opendir(dir.c_str());
    while (readdir(d)) ++count;
    closedir(d);
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(ReadingTheNamesReference)->Unit(benchmark::kMillisecond);

void OpeningTheBrowser(benchmark::State& state) {
  MemoryConsole console;
  ConInstall(&console);
  std::string directory = ModelDirectory();
  std::string chosen;
  for (auto _ : state) {
    console.Type("{Enter}{Enter}");
    if (!ChooseFile(directory, "he", chosen)) state.SkipWithError("the browser chose nothing");
  }
  ConInstall(nullptr);
  state.counters["files"] = ModelCount;
}
BENCHMARK(OpeningTheBrowser)->Unit(benchmark::kMillisecond);

}  // namespace
