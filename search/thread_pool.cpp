/*
 * Runs the life of the worker threads and the pool-wide values a search starts from. Workers are
 * created once, and each stays in waitForWork until the exit flag ends it. A search start first
 * stores the thread settings and then wakes the active slots, in that order, because the wake-up
 * and the node total both go by the stored active count.
 */
#include "search/thread_pool.h"

#include <algorithm>
#include <thread>

#include "search/score.h"

namespace vek {

ThreadPool threadPool;
ThreadCreator createThread = pthread_create;

namespace {

// 4 MiB for each worker's stack.
constexpr size_t WORKER_STACK_BYTES = 0x400000;

// Each worker's index, read by the new thread before its creator goes on.
int workerIndices[MAX_THREADS];

void* threadEntry(void* index) {
    waitForWork(threadPool, *static_cast<int*>(index), nullptr);
    return nullptr;
}

}  // namespace

std::optional<int> startWorkerThreads(ThreadPool& pool) {
    pool.activeThreads.store(1, std::memory_order_relaxed);
    // Must be cleared before a worker exists: waitForWork leaves its loop as soon as it sees the
    // flag.
    pool.exitRequested.store(false, std::memory_order_relaxed);
    // Slot 0 belongs to a thread that is not created here, so the loops that create and join begin
    // at 1.
    pool.slots[0].state.store(THREAD_SEARCHING, std::memory_order_relaxed);

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, WORKER_STACK_BYTES);
    for (int i = 1; i < MAX_THREADS; ++i) {
        ThreadSlot& slot = pool.slots[i];
        slot.state.store(THREAD_STARTING, std::memory_order_relaxed);
        workerIndices[i] = i;
        if (createThread(&slot.handle, &attributes, threadEntry, &workerIndices[i]) != 0) {
            pthread_attr_destroy(&attributes);
            return i;
        }
        // Set only after a successful creation, so shutdownThreads joins no handle that was never
        // filled.
        slot.started = true;
        while (slot.state.load(std::memory_order_acquire) == THREAD_STARTING) std::this_thread::yield();
    }
    pthread_attr_destroy(&attributes);
    return std::nullopt;
}

void shutdownThreads(ThreadPool& pool) {
    pool.exitRequested.store(true, std::memory_order_release);
    for (int i = 1; i < MAX_THREADS; ++i) {
        ThreadSlot& slot = pool.slots[i];
        if (!slot.started) continue;
        {
            const std::lock_guard<std::mutex> lock(slot.mutex);
            slot.sleepCondition.notify_one();
        }
        pthread_join(slot.handle, nullptr);
        slot.started = false;
    }
}

ThreadPool::~ThreadPool() { shutdownThreads(*this); }

void applyThreadSettings(ThreadPool& pool, const ThreadSettings& settings) {
    pool.maxThreadsPerSplitPoint.store(settings.maxThreadsPerSplitPoint, std::memory_order_relaxed);
    pool.minimumSplitDepth.store(DEPTH_ONE_PLY * settings.minimumSplitDepth, std::memory_order_relaxed);
    pool.useSleepingThreads.store(settings.useSleepingThreads, std::memory_order_relaxed);
    // A request for 0 threads gives 1, and one for 40 gives 12.
    pool.activeThreads.store(std::clamp(settings.threads, 1, MAX_THREADS), std::memory_order_relaxed);
}

void wakeActiveThreads(ThreadPool& pool) {
    const int active = pool.activeThreads.load(std::memory_order_relaxed);
    for (int i = 0; i < active; ++i) {
        ThreadSlot& slot = pool.slots[i];
        // Cleared before the signal, so the last search's counts do not enter this one's total.
        slot.maxPly.store(0, std::memory_order_relaxed);
        slot.nodesMade.store(0, std::memory_order_relaxed);
        const std::lock_guard<std::mutex> lock(slot.mutex);
        slot.sleepCondition.notify_one();
    }
}

// A snapshot: threads still searching may add moves while the sum is taken.
uint64_t nodesOfAllThreads(const ThreadPool& pool) {
    uint64_t total = 0;
    const int active = pool.activeThreads.load(std::memory_order_relaxed);
    for (int i = 0; i < active; ++i) total += pool.slots[i].nodesMade.load(std::memory_order_relaxed);
    return total;
}

}  // namespace vek
