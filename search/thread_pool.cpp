#include "search/thread_pool.h"

#include <algorithm>

#include "search/score.h"
#include "usi/engine_options.h"

namespace vek {

ThreadPool threadPool;

void readThreadOptions(ThreadPool& pool) {
    pool.maxThreadsPerSplitPoint = optionNumber("Maximum Number of Threads per Split Point");
    pool.minimumSplitDepth = DEPTH_ONE_PLY * optionNumber("Minimum Split Depth");
    pool.useSleepingThreads = optionIsTrue("Use Sleeping Threads");
    pool.activeThreads.store(std::clamp(optionNumber("Threads"), 1, MAX_THREADS), std::memory_order_relaxed);
}

bool idleThreadAvailable(const ThreadPool& pool, int master) {
    const int active = pool.activeThreads.load(std::memory_order_relaxed);
    for (int i = 0; i < active; ++i) {
        if (i == master) continue;
        const ThreadSlot& slot = pool.slots[i];
        if (slot.state.load(std::memory_order_relaxed) != THREAD_IDLE) continue;
        // One read: the count may change under us.
        const int count = slot.splitCount.load(std::memory_order_relaxed);
        if (count == 0 || slot.splitRecords[count - 1].joined[master].load(std::memory_order_relaxed)) return true;
    }
    return false;
}

void split(ThreadPool&, SearchPosition&, SearchStackEntry*, int*, int, int*, int, Move, int, MoveOrderer*, bool) {
    // No worker thread runs yet, so there is no helper to book.
}

}  // namespace vek
