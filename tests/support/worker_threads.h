// The thread pool's workers for in-process tests: started once for the test
// process (and ended at its exit), and the thread options of one test, so
// that the searches it runs meanwhile split among that many threads.
#pragma once

#include <cstdint>

namespace fixtures {

struct ThreadOptions {
    int threads = 1;
    int minimumSplitPlies = 4;
    int perSplitPoint = 5;
    bool sleeping = false;
};

class ThreadedSearch {
public:
    explicit ThreadedSearch(const ThreadOptions& options);
    // Back to one active thread, as after a search.
    ~ThreadedSearch();
    ThreadedSearch(const ThreadedSearch&) = delete;
    ThreadedSearch& operator=(const ThreadedSearch&) = delete;
};

// Moves the helping threads have made: compare two readings taken within
// one ThreadedSearch.
uint64_t helperNodeCount();

// Waits (within a watchdog) until every worker thread of the test process is
// asleep in the kernel; false when one still runs when the watchdog fires.
bool workersAsleep();

}  // namespace fixtures
