#include "checks/parallel_parts.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/processes.h"

namespace {

// Threads that wait for the parts of the next call. Starting threads
// anew for every call would cost more than some of the parts.
class PartPool {
 public:
  void Run(int parts, const std::function<void(int)>& work) {
    std::lock_guard<std::mutex> one(running_);  // one call at a time
    Grow(std::min(parts, UsableCores()) - 1);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      work_ = &work;
      parts_ = parts;
      next_.store(0);
      ended_ = 0;
      ++round_;
    }
    wake_.notify_all();
    const int mine = TakeParts();
    std::unique_lock<std::mutex> lock(mutex_);
    ended_ += mine;
    // No thread is still taking parts when the next call sets them.
    allEnded_.wait(lock, [&] { return ended_ == parts_ && taking_ == 0; });
    work_ = nullptr;
  }

 private:
  // The threads start with every signal blocked but those of a fault, so
  // that the signals the terminal's guard waits for (a resize, a continue,
  // an ending) reach the thread that waits for them.
  void Grow(int wanted) {
    if (static_cast<int>(threads_.size()) >= wanted) return;
    sigset_t all, before;
    sigfillset(&all);
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigdelset(&all, fault);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    while (static_cast<int>(threads_.size()) < wanted) {
      pthread_t thread;
      if (pthread_create(&thread, nullptr, &PartPool::Serve, this) != 0) break;
      pthread_detach(thread);
      threads_.push_back(thread);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }

  int TakeParts() {
    int done = 0;
    for (int part = next_.fetch_add(1); part < parts_; part = next_.fetch_add(1)) {
      (*work_)(part);
      ++done;
    }
    return done;
  }

  static void* Serve(void* self) {
    PartPool& pool = *static_cast<PartPool*>(self);
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(pool.mutex_);
    for (;;) {
      pool.wake_.wait(lock, [&] { return pool.round_ != seen && pool.work_ != nullptr; });
      seen = pool.round_;
      ++pool.taking_;
      lock.unlock();
      const int done = pool.TakeParts();
      lock.lock();
      pool.ended_ += done;
      --pool.taking_;
      if (pool.ended_ == pool.parts_ && pool.taking_ == 0) pool.allEnded_.notify_all();
    }
    return nullptr;
  }

  std::mutex running_, mutex_;
  std::condition_variable wake_, allEnded_;
  const std::function<void(int)>* work_ = nullptr;
  int parts_ = 0, ended_ = 0, taking_ = 0;
  std::atomic<int> next_{0};
  uint64_t round_ = 0;
  std::vector<pthread_t> threads_;
};

}  // namespace

int PartCount(size_t items, size_t leastPerPart, int parts, int partsPerCore) {
  if (parts > 0) return static_cast<int>(std::max<size_t>(1, std::min(static_cast<size_t>(parts), items)));
  const size_t cores = static_cast<size_t>(UsableCores());
  const size_t most = std::max<size_t>(1, items / std::max<size_t>(1, leastPerPart));
  return static_cast<int>(std::min(cores * static_cast<size_t>(std::max(1, partsPerCore)), most));
}

void RunParts(int parts, const std::function<void(int)>& work) {
  if (parts <= 1) {
    work(0);
    return;
  }
  // Kept to the end of the process: its threads wait on it until then.
  static PartPool* const pool = new PartPool;
  pool->Run(parts, work);
}

size_t PartStart(size_t items, int parts, int part) {
  return items * static_cast<size_t>(part) / static_cast<size_t>(parts);
}
