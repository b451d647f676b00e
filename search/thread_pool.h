// The search threads: thread 0 runs the root, the workers (started once at
// program start) sleep or spin until a searching thread shares the remaining
// moves of a node with them. Each thread has a slot with its state, the split
// point it works for and the split records it masters.
//
// Every word that one thread writes and another reads without a lock is an
// atomic. A thread's state is the hand-off: whoever books a thread fills its
// split record under the pool's lock and publishes the work by a release
// store of THREAD_WORK_WAITING, which the thread reads with acquire. Every
// waker changes what the sleeper tests first, then signals under the
// sleeper's own mutex, and the sleeper tests again under that mutex before
// it waits, so no wake-up is lost.
#pragma once

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "board/move.h"
#include "search/search_settings.h"
#include "search/split_record.h"
#include "search/thread_stacks.h"

namespace vek {

class MoveOrderer;
class SearchPosition;
struct SearchStackEntry;

inline constexpr int MAX_SPLIT_RECORDS = 8;
// A thread's pieces of split work nest at most once per split it masters,
// plus the worker's own outermost one.
inline constexpr int MAX_WORK_NESTING = MAX_SPLIT_RECORDS + 1;

enum ThreadState : int32_t {
    THREAD_STARTING = 0,
    THREAD_SEARCHING = 1,
    THREAD_IDLE = 2,
    THREAD_BOOKED = 3,
    THREAD_WORK_WAITING = 4,
    THREAD_ENDED = 5,
};

struct alignas(64) ThreadSlot {
    std::atomic<int32_t> maxPly{0};  // deepest PV ply of the current search
    std::mutex mutex;                // sleeping and waking only
    std::condition_variable sleepCondition;
    std::atomic<int32_t> state{THREAD_STARTING};
    // The record the thread last worked for or mastered: head of its cutoff chain.
    std::atomic<SplitRecord*> currentSplit{nullptr};
    std::atomic<int32_t> splitCount{0};
    SplitRecord splitRecords[MAX_SPLIT_RECORDS];

    // The thread's own, touched by no other thread while it runs: the fresh
    // stacks of each nesting level of split work (made on first use, so that
    // a master helping below its own split point never works on the entries
    // and evaluation slots it still uses).
    std::unique_ptr<ThreadStacks> workStacks[MAX_WORK_NESTING];
    int32_t workNesting = 0;
    pthread_t handle{};
    bool started = false;

    // The moves this thread has made in the current search, on whichever
    // position copy, counted as the positions count their nodes. Written by
    // the thread alone, read by thread 0 for the node limit; on a line of its
    // own, so that the writes do not disturb the readers of the state above.
    // (32 bits wrap only far beyond any node limit.)
    alignas(64) std::atomic<uint32_t> nodesMade{0};
};

struct ThreadPool {
    std::mutex mutex;  // booking, split counts, currentSplit and the write-back
    std::atomic<int32_t> minimumSplitDepth{8};  // half plies
    std::atomic<int32_t> maxThreadsPerSplitPoint{5};
    std::atomic<bool> useSleepingThreads{false};
    std::atomic<int32_t> activeThreads{1};
    std::atomic<bool> exitRequested{false};
    ThreadSlot slots[MAX_THREADS];

    ThreadPool() { slots[0].state.store(THREAD_SEARCHING, std::memory_order_relaxed); }
    // Ends the workers (if still running) before any lock goes away.
    ~ThreadPool();
};

extern ThreadPool threadPool;

// The thread creation call, a seam for tests (pthread_create by default).
using ThreadCreator = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
extern ThreadCreator createThread;

// Starts the 11 workers, each asleep until a search wakes it. Returns the
// number of the first thread that could not be created (the ones before it
// run), or none when all of them run.
std::optional<int> startWorkerThreads(ThreadPool& pool);

// Ends every worker, one after another; the pool is unusable afterwards.
// Safe to call more than once.
void shutdownThreads(ThreadPool& pool);

// Copies the settings into the pool (the split depth in plies; the pool
// keeps half plies; the threads held within 1 and MAX_THREADS).
void applyThreadSettings(ThreadPool& pool, const ThreadSettings& settings);

// At a search start: clears each active slot's deepest ply and node count and
// wakes its thread.
void wakeActiveThreads(ThreadPool& pool);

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

// A move made by the thread; only the thread itself writes its count.
inline void countNodeMade(ThreadPool& pool, int thread) {
    std::atomic<uint32_t>& made = pool.slots[thread].nodesMade;
    made.store(made.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

// The nodes that all active threads together have made in this search: the
// total that the search's own count reaches once every split has handed its
// nodes back to the root.
uint64_t nodesOfAllThreads(const ThreadPool& pool);

// Makes the node a split point and returns when its moves are done or its
// window closed, with alpha and the best value written back; nothing happens
// when no helping thread can be booked (then false). At the root the
// candidates left in `root` take the picker's place.
bool split(ThreadPool& pool, SearchPosition& position, SearchStackEntry* ss, int* alpha, int beta, int* best, int depth,
           Move threatMove, int moveCount, MoveOrderer* picker, bool pvNode, RootSplit* root = nullptr);

// Under the pool's lock: books the idle threads free to help the master at
// the record, in thread order, up to the limit of threads per split point
// (the master counts as one); returns how many.
int bookHelpers(ThreadPool& pool, SplitRecord& record, int master);

// The idle loop: a worker runs it for its whole life (record null), a master
// inside `split` until the record has no helping thread left.
void waitForWork(ThreadPool& pool, int thread, SplitRecord* record);

}  // namespace vek
