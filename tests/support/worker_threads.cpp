/*
 * Controls the process-wide thread pool for tests and watches its threads through /proc. The first
 * ThreadedSearch starts the workers; each one then stores its options in the shared pool, so two
 * alive at once would overwrite each other's settings.
 */
#include "support/worker_threads.h"

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "search/score.h"
#include "search/thread_pool.h"

namespace fixtures {

using namespace vek;

namespace {

void startWorkersOnce() {
    // The static's initialiser runs once per process, so later calls neither start workers again
    // nor register a second shutdown.
    static const bool started = [] {
        startWorkerThreads(threadPool);
        std::atexit([] { shutdownThreads(threadPool); });
        return true;
    }();
    (void)started;
}

// The scheduler state letter of each thread of this process but the calling one.
bool otherThreadsSleep() {
    const std::string self = std::to_string(gettid());
    DIR* tasks = opendir("/proc/self/task");
    // An unreadable task list counts as "not asleep", so workersAsleep() keeps polling until its
    // deadline.
    if (!tasks) return false;
    bool asleep = true;
    while (const dirent* entry = readdir(tasks)) {
        const std::string tid = entry->d_name;
        if (tid == "." || tid == ".." || tid == self) continue;
        std::ifstream stat("/proc/self/task/" + tid + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const size_t close = text.rfind(')');
        // A thread name may itself contain ')', so the last one is the anchor: in "7 (a) b) R 1"
        // the state letter stands two characters after it. A thread that has ended meanwhile
        // yields empty text and does not count as running.
        if (close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'R') asleep = false;
    }
    closedir(tasks);
    return asleep;
}

}  // namespace

ThreadedSearch::ThreadedSearch(const ThreadOptions& options) {
    startWorkersOnce();
    threadPool.maxThreadsPerSplitPoint.store(options.perSplitPoint);
    threadPool.minimumSplitDepth.store(DEPTH_ONE_PLY * options.minimumSplitPlies);
    threadPool.useSleepingThreads.store(options.sleeping);
    threadPool.activeThreads.store(options.threads);
    wakeActiveThreads(threadPool);
}

// The other three options keep their values until the next constructor overwrites them.
ThreadedSearch::~ThreadedSearch() { threadPool.activeThreads.store(1); }

uint64_t helperNodeCount() {
    uint64_t total = 0;
    // Slot 0 is skipped, leaving the helpers' counts.
    for (int i = 1; i < MAX_THREADS; ++i) {
        const ThreadSlot& slot = threadPool.slots[i];
        total += slot.nodesMade.load();
    }
    return total;
}

bool workersAsleep() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!otherThreadsSleep()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace fixtures
