#pragma once
// Runs work on a few threads and reports progress from the calling thread while it waits.
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Zorvan {

// The cores this process may run on (its affinity, so `taskset` is honoured), at least 1.
inline int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Called now and then on the calling thread with the share of the work done (0 ... 1).
using ProgressFn = std::function<void(double)>;

// Runs work(t) for t = 0 ... threads - 1, each on a thread of its own, and returns when all
// have finished. Meanwhile, about ten times a second, calls progress() on this thread.
inline void RunWorkerThreads(int threads, const std::function<void(int)>& work, const std::function<void()>& progress) {
    std::mutex m;
    std::condition_variable finished;
    int running = threads;
    std::vector<std::thread> pool;
    pool.reserve(threads);
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            work(t);
            std::lock_guard lock(m);
            if (--running == 0) finished.notify_one();
        });
    {
        std::unique_lock lock(m);
        while (!finished.wait_for(lock, std::chrono::milliseconds(100), [&] { return running == 0; }))
            if (progress) {
                lock.unlock();
                progress();
                lock.lock();
            }
    }
    for (auto& th : pool) th.join();
}

} // namespace Zorvan
