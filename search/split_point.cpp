// Split points: booking idle threads for a node's remaining moves, the idle
// loop in which threads wait for such work, and one thread's piece of work
// at a split point.
#include <iterator>
#include <mutex>
#include <thread>

#include "search/node_search.h"
#include "search/root_search.h"
#include "search/search_poll.h"
#include "search/search_position.h"
#include "search/thread_pool.h"
#include "search/thread_stacks.h"

namespace vek {

namespace {

// Spins of a waiting thread 0 between two polls of the input and the clock,
// and the longest sleep between them.
constexpr int SPINS_PER_POLL = 4096;
constexpr int SPINS_PER_YIELD = 64;
constexpr auto SLEEP_PER_POLL = std::chrono::milliseconds(1);

inline void pauseSpin() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || (defined(__ARM_ARCH) && __ARM_ARCH >= 7)
    asm volatile("yield");
#endif
}

// The thread is free to help the master: idle, and either mastering no split
// point or waiting at one where the master helps it.
bool canHelp(const ThreadSlot& slot, int master) {
    if (slot.state.load(std::memory_order_acquire) != THREAD_IDLE) return false;
    const int count = slot.splitCount.load(std::memory_order_relaxed);  // one read: it may change under us
    return count == 0 || slot.splitRecords[count - 1].joined[master].load(std::memory_order_relaxed);
}

bool helpersLeft(const SplitRecord& record) {
    for (const std::atomic<bool>& joined : record.joined)
        if (joined.load(std::memory_order_acquire)) return false;
    return true;
}

// Whether the thread is to sleep rather than spin: outside the active
// threads always; an idle thread of the search when sleeping is on.
bool sleepsNow(const ThreadPool& pool, int thread, int state) {
    if (thread >= pool.activeThreads.load(std::memory_order_relaxed)) return state == THREAD_IDLE;
    return state == THREAD_IDLE && pool.useSleepingThreads.load(std::memory_order_relaxed);
}

// Nothing the waiting thread waits for has happened yet.
bool stillWaiting(const ThreadPool& pool, int thread, const SplitRecord* record) {
    if (pool.exitRequested.load(std::memory_order_acquire)) return false;
    if (record && helpersLeft(*record)) return false;
    return sleepsNow(pool, thread, pool.slots[thread].state.load(std::memory_order_acquire));
}

// The thread's stacks for work at this nesting level, made on first use.
ThreadStacks& workStacksAt(ThreadSlot& slot, int nesting) {
    std::unique_ptr<ThreadStacks>& stacks = slot.workStacks[nesting];
    if (!stacks) stacks = std::make_unique<ThreadStacks>();
    return *stacks;
}

// One piece of work at the split point the thread is booked for: on its own
// copy of the master's position, stack entries and evaluation object.
void workAtSplit(ThreadPool& pool, int thread) {
    ThreadSlot& self = pool.slots[thread];
    self.state.store(THREAD_SEARCHING, std::memory_order_relaxed);
    SplitRecord& record = *self.currentSplit.load(std::memory_order_relaxed);
    const int master = record.master;

    ThreadStacks& stacks = workStacksAt(self, self.workNesting++);
    SearchPosition position(*record.masterPosition, thread);
    stacks.evals[0] = *record.masterPosition->eval;
    position.eval = &stacks.evals[0];
    position.evalEnd = std::end(stacks.evals);
    SearchStackEntry* ss;
    int alpha;
    {
        // Other threads may already write the node's best move into the entry.
        const std::lock_guard<std::mutex> lock(record.mutex);
        ss = copySplitStack(record, stacks.atPly(0));
        alpha = record.alpha;
    }
    if (record.root)
        searchRootAtSplit(position, ss, record.beta, record.depth);
    else if (record.pvNode)
        searchAtSplit<PV>(position, ss, alpha, record.beta, record.depth);
    else
        searchAtSplit<NON_PV>(position, ss, alpha, record.beta, record.depth);
    // The record may be reused from here on: it is no longer read.
    position.eval = position.evalEnd = nullptr;
    --self.workNesting;
    self.state.store(THREAD_IDLE, std::memory_order_release);

    // The master may be asleep waiting for its last helping thread.
    if (master != thread) {
        ThreadSlot& masterSlot = pool.slots[master];
        const std::lock_guard<std::mutex> lock(masterSlot.mutex);
        masterSlot.sleepCondition.notify_one();
    }
}

void sleepUntilWoken(ThreadPool& pool, int thread, const SplitRecord* record) {
    ThreadSlot& self = pool.slots[thread];
    std::unique_lock<std::mutex> lock(self.mutex);
    if (!stillWaiting(pool, thread, record)) return;
    // Thread 0 keeps reading the input and the clock while it waits.
    if (thread == 0)
        self.sleepCondition.wait_for(lock, SLEEP_PER_POLL);
    else
        self.sleepCondition.wait(lock);
}

}  // namespace

bool idleThreadAvailable(const ThreadPool& pool, int master) {
    const int active = pool.activeThreads.load(std::memory_order_relaxed);
    for (int i = 0; i < active; ++i)
        if (i != master && canHelp(pool.slots[i], master)) return true;
    return false;
}

int bookHelpers(ThreadPool& pool, SplitRecord& record, int master) {
    const int active = pool.activeThreads.load(std::memory_order_relaxed);
    const int limit = pool.maxThreadsPerSplitPoint.load(std::memory_order_relaxed);
    int booked = 0;
    for (int i = 0; i < active && booked + 1 < limit; ++i) {
        ThreadSlot& slot = pool.slots[i];
        if (i == master || !canHelp(slot, master)) continue;
        slot.state.store(THREAD_BOOKED, std::memory_order_relaxed);
        slot.currentSplit.store(&record, std::memory_order_relaxed);
        record.joined[i].store(true, std::memory_order_relaxed);
        ++booked;
    }
    return booked;
}

void waitForWork(ThreadPool& pool, int thread, SplitRecord* record) {
    ThreadSlot& self = pool.slots[thread];
    int spins = 0;
    for (;;) {
        int state = self.state.load(std::memory_order_acquire);
        if (state == THREAD_WORK_WAITING) {
            workAtSplit(pool, thread);
            continue;
        }
        if (record ? helpersLeft(*record) : pool.exitRequested.load(std::memory_order_acquire)) break;
        if (state == THREAD_STARTING) {
            self.state.store(THREAD_IDLE, std::memory_order_release);
            state = THREAD_IDLE;
        }
        if (sleepsNow(pool, thread, state)) {
            sleepUntilWoken(pool, thread, record);
            spins = SPINS_PER_POLL;
        } else {
            // A spinning thread gives its processor up now and then, so that
            // on a machine with more threads than processors the threads at
            // work are not kept waiting for it.
            if (++spins % SPINS_PER_YIELD == 0)
                std::this_thread::yield();
            else
                pauseSpin();
        }
        if (thread == 0 && record && spins >= SPINS_PER_POLL) {
            spins = 0;
            checkInputAndLimits(*record->masterPosition);
        }
    }
    if (record) {
        // The last helping thread has left its critical section once the lock is free.
        { const std::lock_guard<std::mutex> lock(record->mutex); }
        self.state.store(THREAD_SEARCHING, std::memory_order_relaxed);
    } else {
        self.state.store(THREAD_ENDED, std::memory_order_release);
    }
}

bool split(ThreadPool& pool, SearchPosition& position, SearchStackEntry* ss, int* alpha, int beta, int* best, int depth,
           Move threatMove, int moveCount, MoveOrderer* picker, bool pvNode, RootSplit* root) {
    // The helpers copy the evaluation object: it must be current before they see it.
    position.settleEvaluation();
    const int master = position.threadIndex;
    ThreadSlot& masterSlot = pool.slots[master];
    const int active = pool.activeThreads.load(std::memory_order_relaxed);
    SplitRecord* record;
    {
        const std::lock_guard<std::mutex> lock(pool.mutex);
        const int count = masterSlot.splitCount.load(std::memory_order_relaxed);
        if (count >= MAX_SPLIT_RECORDS || !idleThreadAvailable(pool, master)) return false;
        record = &masterSlot.splitRecords[count];
        masterSlot.splitCount.store(count + 1, std::memory_order_relaxed);

        record->parent = masterSlot.currentSplit.load(std::memory_order_relaxed);
        record->masterPosition = &position;
        record->depth = depth;
        record->pvNode = pvNode;
        record->beta = beta;
        record->master = master;
        record->threatMove = threatMove;
        record->picker = picker;
        record->stack = ss;
        record->root = root;
        record->moveCount = moveCount;
        record->alpha = *alpha;
        record->bestValue = *best;
        record->nodes = 0;
        record->cutoff.store(false, std::memory_order_relaxed);
        for (std::atomic<bool>& joined : record->joined) joined.store(false, std::memory_order_relaxed);
        masterSlot.currentSplit.store(record, std::memory_order_relaxed);

        bookHelpers(pool, *record, master);
    }

    // Hand the work over; signal every booked thread, which may be asleep
    // whatever the sleeping setting says (it may not have seen this search start).
    masterSlot.state.store(THREAD_WORK_WAITING, std::memory_order_relaxed);
    for (int i = 0; i < active; ++i) {
        if (i == master || !record->joined[i].load(std::memory_order_relaxed)) continue;
        ThreadSlot& slot = pool.slots[i];
        slot.state.store(THREAD_WORK_WAITING, std::memory_order_release);
        const std::lock_guard<std::mutex> lock(slot.mutex);
        slot.sleepCondition.notify_one();
    }

    waitForWork(pool, master, record);

    const std::lock_guard<std::mutex> lock(pool.mutex);
    *alpha = record->alpha;
    *best = record->bestValue;
    masterSlot.splitCount.store(masterSlot.splitCount.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
    masterSlot.currentSplit.store(record->parent, std::memory_order_relaxed);
    position.nodes += record->nodes;
    return true;
}

}  // namespace vek
