// The thread pool in the test process: whom a split point books, which
// nodes split, the workers asleep after a search and the threads' node
// counts.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "search/node_search.h"
#include "search/score.h"
#include "search/thread_pool.h"
#include "support/search_harness.h"
#include "support/worker_threads.h"

using namespace vek;
using fixtures::ThreadedSearch;

namespace {

// A pool whose slots a test sets by hand: no thread runs for it.
std::unique_ptr<ThreadPool> idlePool(int threads, int perSplitPoint) {
    auto pool = std::make_unique<ThreadPool>();
    pool->activeThreads = threads;
    pool->maxThreadsPerSplitPoint = perSplitPoint;
    for (ThreadSlot& slot : pool->slots) slot.state = THREAD_IDLE;
    return pool;
}

}  // namespace

TEST(ThreadPool, BooksFreeIdleThreadsUpToTheLimitPerSplitPoint) {
    struct Mastering {
        int thread;
        bool masterJoined;  // the booking master helps at this thread's newest split point
    };
    struct Case {
        const char* what;
        int threads, perSplitPoint, master;
        std::vector<int> busy;
        std::vector<Mastering> mastering;
        std::vector<int> booked;
    } cases[] = {
        {"one thread", 1, 5, 0, {}, {}, {}},
        {"4 threads, 4 per split point", 4, 4, 0, {}, {}, {1, 2, 3}},
        {"12 threads, 5 per split point", 12, 5, 0, {}, {}, {1, 2, 3, 4}},
        {"12 threads, 8 per split point", 12, 8, 0, {}, {}, {1, 2, 3, 4, 5, 6, 7}},
        {"threads beyond the active ones", 3, 8, 0, {}, {}, {1, 2}},
        {"busy threads", 12, 5, 0, {1, 3}, {}, {2, 4, 5, 6}},
        {"thread 0 waiting idle helps another master", 4, 4, 2, {}, {}, {0, 1, 3}},
        {"a waiting master helps only its own helpers", 4, 8, 1, {}, {{2, false}, {3, true}}, {0, 3}},
        {"no free thread", 3, 8, 0, {2}, {{1, false}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<ThreadPool> pool = idlePool(c.threads, c.perSplitPoint);
        pool->slots[c.master].state = THREAD_SEARCHING;
        for (int i : c.busy) pool->slots[i].state = THREAD_SEARCHING;
        for (const Mastering& m : c.mastering) {
            pool->slots[m.thread].splitCount = 1;
            pool->slots[m.thread].splitRecords[0].joined[c.master] = m.masterJoined;
        }
        EXPECT_EQ(idleThreadAvailable(*pool, c.master), !c.booked.empty());

        SplitRecord record;
        EXPECT_EQ(bookHelpers(*pool, record, c.master), int(c.booked.size()));
        std::vector<int> joined;
        for (int i = 0; i < MAX_THREADS; ++i) {
            if (!record.joined[i]) continue;
            joined.push_back(i);
            EXPECT_EQ(pool->slots[i].state, THREAD_BOOKED) << i;
            EXPECT_EQ(pool->slots[i].currentSplit, &record) << i;
        }
        EXPECT_EQ(joined, c.booked);
    }
}

// All eight split records in use: the node goes on alone, nothing changed.
TEST(ThreadPool, AMasterOfEightSplitPointsSplitsNoFurther) {
    const std::unique_ptr<ThreadPool> pool = idlePool(4, 5);
    pool->slots[0].state = THREAD_SEARCHING;
    pool->slots[0].splitCount = MAX_SPLIT_RECORDS;
    fixtures::SearchHarness node("startpos");
    int alpha = -100, best = -200;
    split(*pool, node.position, node.root, &alpha, 100, &best, 20, MOVE_NONE, 1, nullptr, true);
    EXPECT_EQ(alpha, -100);
    EXPECT_EQ(best, -200);
    EXPECT_EQ(pool->slots[0].splitCount, MAX_SPLIT_RECORDS);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(pool->slots[i].state, THREAD_IDLE) << i;
}

// Only a node of at least the minimum split depth shares its moves; with one
// thread none does. The root node is the deepest one of each search.
TEST(ThreadPool, OnlyNodesOfTheMinimumSplitDepthSplit) {
    struct Case {
        int threads, minimumSplitPlies, depth;  // depth in half plies
        bool splits;
    } cases[] = {
        {1, 4, 12, false}, {4, 4, 7, false}, {4, 4, 8, true}, {4, 5, 9, false}, {4, 5, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.threads) + " threads, depth " + std::to_string(c.depth));
        const ThreadedSearch threads({c.threads, c.minimumSplitPlies});
        fixtures::SearchHarness node("startpos");
        // Thread 0 fills its first record at any split of the search: every
        // other thread only splits below one of thread 0's.
        SplitRecord& first = threadPool.slots[0].splitRecords[0];
        first.depth = 0;
        searchNode<PV>(node.position, node.root, -SCORE_INFINITE, SCORE_INFINITE, c.depth);
        EXPECT_EQ(first.depth != 0, c.splits);
        if (c.splits) {
            EXPECT_GE(first.depth, c.minimumSplitPlies * DEPTH_ONE_PLY);
        }
        EXPECT_EQ(threadPool.slots[0].splitCount, 0);
    }
}

// Spinning or sleeping while the search runs, every worker sleeps once it is over.
namespace {

// Searches to the depth, and again from a cleared table while the helpers'
// count still reads `before` (for up to five seconds): on a loaded machine a
// booked helper may find its split point's moves all taken before it runs.
void deepenUntilHelped(fixtures::SearchHarness& node, int plies, uint64_t before) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    node.deepen(plies);
    while (fixtures::helperNodeCount() == before && std::chrono::steady_clock::now() < deadline) {
        fixtures::resetSearchState();
        node.deepen(plies);
    }
}

}  // namespace

TEST(ThreadPool, WorkersSleepAfterASearch) {
    for (const bool sleeping : {false, true}) {
        {
            const ThreadedSearch threads({12, 4, 5, sleeping});
            fixtures::SearchHarness node("startpos");
            const uint64_t before = fixtures::helperNodeCount();
            deepenUntilHelped(node, 6, before);
            EXPECT_GT(fixtures::helperNodeCount(), before) << sleeping;
        }
        EXPECT_TRUE(fixtures::workersAsleep()) << sleeping;
        for (int i = 1; i < MAX_THREADS; ++i) EXPECT_EQ(threadPool.slots[i].state, THREAD_IDLE) << i;
    }
}

// Each thread counts the moves it makes, on whichever position copy: together
// they make the count that reaches the root once every split point has handed
// its nodes back, so the node limit and the final count agree.
TEST(ThreadPool, TheThreadsCountsAddUpToTheRootsCount) {
    for (const int threads : {1, 4, 12}) {
        const ThreadedSearch pool({threads, 4, 5, false});
        fixtures::SearchHarness node("startpos");
        const uint64_t helpersBefore = fixtures::helperNodeCount();
        if (threads > 1)
            deepenUntilHelped(node, 7, helpersBefore);
        else
            node.deepen(7);
        EXPECT_EQ(fixtures::helperNodeCount() > helpersBefore, threads > 1) << threads;
        EXPECT_EQ(nodesOfAllThreads(threadPool), node.position.nodes) << threads;
    }
}
