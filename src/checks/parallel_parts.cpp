#include "checks/parallel_parts.h"

#include <pthread.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

struct PartCall {
  const std::function<void(int)>* Work = nullptr;
  int Part = 0;
};

void* RunPart(void* call) {
  const PartCall& part = *static_cast<PartCall*>(call);
  (*part.Work)(part.Part);
  return nullptr;
}

}  // namespace

int PartCount(size_t items, size_t leastPerPart, int parts) {
  const size_t wanted = parts > 0 ? static_cast<size_t>(parts) : std::max(1u, std::thread::hardware_concurrency());
  const size_t most = std::max<size_t>(1, items / std::max<size_t>(1, leastPerPart));
  return static_cast<int>(std::max<size_t>(1, std::min(wanted, most)));
}

void RunParts(int parts, const std::function<void(int)>& work) {
  if (parts <= 1) {
    work(0);
    return;
  }
  std::vector<PartCall> calls(static_cast<size_t>(parts));
  std::vector<pthread_t> threads(static_cast<size_t>(parts));
  std::vector<bool> started(static_cast<size_t>(parts), false);
  for (int p = 0; p + 1 < parts; ++p) {
    calls[p] = {&work, p};
    started[p] = pthread_create(&threads[p], nullptr, RunPart, &calls[p]) == 0;
  }
  work(parts - 1);
  for (int p = 0; p + 1 < parts; ++p) {
    if (started[p]) {
      pthread_join(threads[p], nullptr);
    } else {
      work(p);
    }
  }
}

size_t PartStart(size_t items, int parts, int part) {
  return items * static_cast<size_t>(part) / static_cast<size_t>(parts);
}
