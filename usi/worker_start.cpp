/*
 * Ends the program when the workers cannot start; an empty result means success, so even a failing
 * thread 0 counts.
 */
#include "usi/worker_start.h"

#include <cstdlib>
#include <iostream>
#include <optional>

#include "search/thread_pool.h"

namespace vek {

void startWorkerThreadsOrExit() {
    const std::optional<int> failed = startWorkerThreads(threadPool);
    if (!failed) return;
    std::cout << "Failed to create thread number " << *failed << std::endl;
    std::exit(1);
}

}  // namespace vek
