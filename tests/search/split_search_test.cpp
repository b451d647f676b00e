// The move loop of a split point, set up by hand as the thread pool will set
// it up: it searches the same tree as the node it stands for, stops the
// record's threads once the best value reaches beta, and never lets a result
// cut short by a stop change the shared values.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

#include "search/move_orderer.h"
#include "search/node_search.h"
#include "search/search_eval.h"
#include "search/search_flags.h"
#include "search/search_poll.h"
#include "search/thread_pool.h"
#include "support/search_harness.h"
#include "usi/benchmark_positions.h"

using namespace vek;
using fixtures::SearchHarness;

namespace {

// A node of the harness's root made a split point before its first move, and
// one helping thread (thread 0's copy of the position) running its loop.
struct HandMadeSplit {
    HandMadeSplit(SearchHarness& h, NodeKind kind, int alpha, int beta, int depth)
        : picker(h.position, MOVE_NONE, depth, historyTable, entry(h), kind == PV ? -SCORE_INFINITE : beta),
          helper(h.position, 0) {
        record.masterPosition = &h.position;
        record.depth = depth;
        record.pvNode = kind == PV;
        record.beta = beta;
        record.picker = &picker;
        record.stack = h.root;
        record.alpha = alpha;
        record.bestValue = -SCORE_INFINITE;
        record.joined[0] = true;

        stacks->evals[0] = *h.position.eval;
        helper.eval = &stacks->evals[0];
        helper.evalEnd = std::end(stacks->evals);
        SearchStackEntry* const own = copySplitStack(record, stacks->atPly(0));
        threadPool.slots[0].currentSplit = &record;
        if (kind == PV)
            searchAtSplit<PV>(helper, own, alpha, beta, depth);
        else
            searchAtSplit<NON_PV>(helper, own, alpha, beta, depth);
        threadPool.slots[0].currentSplit = nullptr;
    }
    ~HandMadeSplit() { helper.eval = nullptr; }

    // The fields the node sets at entry and before its move loop.
    static const SearchStackEntry& entry(SearchHarness& h) {
        SearchStackEntry* const ss = h.root;
        ss->ply = 0;
        ss->currentMove = ss->bestMove = MOVE_NONE;
        (ss + 1)->excludedMove = MOVE_NONE;
        (ss + 1)->skipNullMove = false;
        (ss + 1)->reduction = 0;
        (ss + 2)->killers[0] = (ss + 2)->killers[1] = (ss + 2)->mateKiller = MOVE_NONE;
        ss->eval = searchEval(h.position, ss->evalMargin);
        return *ss;
    }

    SplitRecord record;
    MoveOrderer picker;
    SearchPosition helper;
    std::unique_ptr<ThreadStacks> stacks = std::make_unique<ThreadStacks>();
};

}  // namespace

// Shared from its first move, the node's moves give the node's own value,
// best move and node count: the loop is the node's loop.
TEST(SplitSearch, SearchesTheTreeOfTheNode) {
    struct Case {
        std::string position;
        NodeKind kind;
        int depth;
    } cases[] = {
        {"startpos", PV, 8},
        {std::string("sfen ") + benchmarkPositions[2], PV, 9},
        {std::string("sfen ") + benchmarkPositions[9], NON_PV, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // The window after mate-distance pruning at the root; a fail-low window
        // for the non-PV node, so that every move is tried.
        const int alpha = c.kind == PV ? -SCORE_MATE : 1, beta = c.kind == PV ? SCORE_MATE - 1 : 2;
        SearchHarness node(c.position);
        const int value = c.kind == PV ? searchNode<PV>(node.position, node.root, alpha, beta, c.depth)
                                       : searchNode<NON_PV>(node.position, node.root, alpha, beta, c.depth);

        SearchHarness master(c.position);
        const HandMadeSplit split(master, c.kind, alpha, beta, c.depth);
        EXPECT_EQ(split.record.bestValue, value);
        EXPECT_EQ(split.record.stack->bestMove, node.root->bestMove);
        EXPECT_EQ(split.record.nodes, node.position.nodes);
        EXPECT_GT(split.record.moveCount, 1);
        EXPECT_FALSE(split.record.joined[0]);
        EXPECT_FALSE(split.record.cutoff);
        EXPECT_EQ(master.position.nodes, 0u) << "the master's own position is not touched";
    }
}

// The first move reaches beta: the record's threads are told to stop.
TEST(SplitSearch, ReachingBetaCutsOff) {
    SearchHarness master("startpos");
    const HandMadeSplit split(master, NON_PV, -1, 0, 6);
    EXPECT_TRUE(split.record.cutoff);
    EXPECT_EQ(split.record.moveCount, 1);
    EXPECT_GE(split.record.bestValue, 0);
    EXPECT_NE(split.record.stack->bestMove, MOVE_NONE);
}

// "stop" arrives while the first move is searched: neither its unfinished
// value nor those of the moves after it (each answered at once) change the
// shared best value and move.
TEST(SplitSearch, StoppedResultsAreDropped) {
    SearchHarness master("startpos");
    fixtures::ScriptedInput input({"stop"}, false);
    pollState.interval = 100;
    const HandMadeSplit split(master, PV, -SCORE_MATE, SCORE_MATE - 1, 12);
    EXPECT_TRUE(searchFlags.stop);
    EXPECT_EQ(split.record.bestValue, -SCORE_INFINITE);
    EXPECT_EQ(split.record.alpha, -SCORE_MATE);
    EXPECT_EQ(split.record.stack->bestMove, MOVE_NONE);
    EXPECT_FALSE(split.record.joined[0]);
}
