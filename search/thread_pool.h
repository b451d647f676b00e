// The search threads' shared slots: each thread's deepest PV ply, its state,
// the split point it works for and the split records it masters. The
// workers themselves, their idle loop and the split operation's booking are
// the pool's; until they run, no thread is ever idle and no node splits.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "board/move.h"
#include "search/split_record.h"

namespace vek {

class MoveOrderer;
class SearchPosition;
struct SearchStackEntry;

inline constexpr int MAX_SPLIT_RECORDS = 8;

enum ThreadState : int32_t {
    THREAD_STARTING = 0,
    THREAD_SEARCHING = 1,
    THREAD_IDLE = 2,
    THREAD_BOOKED = 3,
    THREAD_WORK_WAITING = 4,
    THREAD_ENDED = 5,
};

struct ThreadSlot {
    std::atomic<int32_t> maxPly{0};  // deepest PV ply of the current search
    std::mutex mutex;                // sleeping and waking only
    std::condition_variable sleepCondition;
    std::atomic<int32_t> state{THREAD_STARTING};
    // The record the thread last worked for or mastered: head of its cutoff chain.
    std::atomic<SplitRecord*> currentSplit{nullptr};
    std::atomic<int32_t> splitCount{0};
    SplitRecord splitRecords[MAX_SPLIT_RECORDS];
};

struct ThreadPool {
    std::mutex mutex;  // booking, split counts, currentSplit and the write-back
    int32_t minimumSplitDepth = 8;  // half plies
    int32_t maxThreadsPerSplitPoint = 5;
    bool useSleepingThreads = false;
    std::atomic<int32_t> activeThreads{1};
    std::atomic<bool> exitRequested{false};
    ThreadSlot slots[MAX_THREADS];

    ThreadPool() { slots[0].state.store(THREAD_SEARCHING, std::memory_order_relaxed); }
};

extern ThreadPool threadPool;

// Copies the thread options into the pool: "Maximum Number of Threads per
// Split Point", "Minimum Split Depth" (in plies; the pool keeps half plies),
// "Use Sleeping Threads" and "Threads" (the active threads of the search).
void readThreadOptions(ThreadPool& pool);

// Some other active thread is idle and free to help this master. Read
// without the lock: a cheap pre-test before `split`.
bool idleThreadAvailable(const ThreadPool& pool, int master);

// A split record on the thread's chain has its cutoff flag set.
inline bool cutoffOnChain(const ThreadPool& pool, int thread) {
    for (const SplitRecord* r = pool.slots[thread].currentSplit.load(std::memory_order_relaxed); r; r = r->parent)
        if (r->cutoff.load(std::memory_order_relaxed)) return true;
    return false;
}

inline void raiseMaxPly(ThreadPool& pool, int thread, int ply) {
    std::atomic<int32_t>& maxPly = pool.slots[thread].maxPly;
    if (ply > maxPly.load(std::memory_order_relaxed)) maxPly.store(ply, std::memory_order_relaxed);
}

// Makes the node a split point and returns when its moves are done or its
// window closed, with alpha and the best value written back; nothing happens
// when no helping thread can be booked.
void split(ThreadPool& pool, SearchPosition& position, SearchStackEntry* ss, int* alpha, int beta, int* best, int depth,
           Move threatMove, int moveCount, MoveOrderer* picker, bool pvNode);

}  // namespace vek
