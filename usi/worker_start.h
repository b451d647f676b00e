// The search's worker threads, started once by the program before it reads
// its arguments.
#pragma once

namespace vek {

// Starts the workers; a thread that cannot be created ends the program with
// status 1 after "Failed to create thread number i" on standard output.
void startWorkerThreadsOrExit();

}  // namespace vek
