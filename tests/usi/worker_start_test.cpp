// The program's start of the search threads: a thread that cannot be
// created ends the program.
#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include "search/thread_pool.h"
#include "usi/worker_start.h"

using namespace vek;

namespace {

int failAtFifthThread(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*), void* argument) {
    static int calls = 0;
    return ++calls == 5 ? 11 : pthread_create(thread, attributes, start, argument);
}

}  // namespace

// A death test suite runs before the others, so no worker runs yet when the
// child is forked (the emulator of the cross builds cannot re-run the test
// program in the "threadsafe" style).
TEST(WorkerStartDeathTest, AFailedThreadStartEndsTheProgramWithStatusOne) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);  // the message goes to standard output
            createThread = failAtFifthThread;
            startWorkerThreadsOrExit();
        },
        ::testing::ExitedWithCode(1), "^Failed to create thread number 5\n$");
}
