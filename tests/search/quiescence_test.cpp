// The quiescence search: what its stand-pat leaves in the table, where quiet
// checks stop, the evasion it must always try, and no store after a stop.
#include <gtest/gtest.h>

#include "board/move_text.h"
#include "board/position_text.h"
#include "search/node_search.h"
#include "search/search_flags.h"
#include "search/search_poll.h"
#include "search/transposition_table.h"
#include "support/board_fixtures.h"
#include "support/colour_mirror.h"
#include "support/search_harness.h"

using namespace vek;
using fixtures::SearchHarness;

// Standing pat at beta without an entry leaves a lower bound of no depth;
// an entry already there is left alone.
TEST(Quiescence, StandPatStoresALowerBound) {
    SearchHarness h("startpos");
    EXPECT_EQ(quiesce<NON_PV>(h.position, h.root, -1, 0, 0), 0);
    auto entry = transpositionTable.probe(h.position.key());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->bound, BOUND_LOWER);
    EXPECT_EQ(entry->depth, NO_DEPTH);
    EXPECT_EQ(entry->value, 0);
    EXPECT_EQ(entry->move, 0);

    transpositionTable.store(h.position.key(), 5, BOUND_UPPER, 3, 0, 0, 0);
    EXPECT_EQ(quiesce<NON_PV>(h.position, h.root, -1, 0, 0), 0);
    entry = transpositionTable.probe(h.position.key());
    EXPECT_EQ(entry->bound, BOUND_UPPER);
    EXPECT_EQ(entry->depth, 3);
}

// The only mate is a rook dropped at a distance, a quiet check: found down to
// depth -2, no longer at -4, not even as the table's move.
TEST(Quiescence, QuietChecksStopTwoPliesDown) {
    const BoardState start = fixtures::position("sfen 8k/7lp/9/9/9/9/9/9/4K4 b R 1");
    for (const BoardState& st : {start, fixtures::colourMirror(start)}) {
        SCOPED_TRACE(stateToUsiText(st));
        const Move drop = usi::strToMove(st.sideToMove == BLACK ? "R*5a" : "R*5i", st);
        for (int depth : {0, -2, -4, -6}) {
            SearchHarness h(st);
            // A previous move that is neither a pass nor a king move: no mate-by-checks test.
            (h.root - 1)->currentMove = Move::normal(makeSquare(5, 5), makeSquare(5, 6), makePtypeO(opponent(st.sideToMove), GOLD), 0, false);
            const int expected = depth >= -2 ? SCORE_MATE - 1 : 0;
            EXPECT_EQ(quiesce<PV>(h.position, h.root, -SCORE_INFINITE, SCORE_INFINITE, depth), expected) << depth;
            transpositionTable.clear();
            transpositionTable.store(h.position.key(), SCORE_NONE, BOUND_NONE, NO_DEPTH, encodeCompactMove(drop), 0, 0);
            EXPECT_EQ(quiesce<PV>(h.position, h.root, -SCORE_INFINITE, SCORE_INFINITE, depth), expected) << depth;
        }
    }
}

// In check with one evasion, which loses material: it is searched all the
// same, so the side to move is not taken for mated.
TEST(Quiescence, OnlyEvasionIsTried) {
    SearchHarness h("sfen 1n5n1/l2+R1b3/p1p1ps2l/1Pg2+P1gp/P2k1Kp2/1S1pP2pP/LpP1R1BP1/2G5L/1N2S1GN1 w S2Pp 1");
    const uint64_t nodes = h.position.nodes;
    EXPECT_GT(quiesce<NON_PV>(h.position, h.root, -1, 0, 0), -SCORE_MATE);
    EXPECT_GT(h.position.nodes, nodes);
}

// A stop that comes while the node's captures are searched makes them return
// the draw value: the node then leaves the table as it was.
TEST(Quiescence, NothingStoredAfterAStop) {
    SearchHarness h("sfen lnsgkgsnl/1r5b1/pppppp1pp/6p2/9/2P6/PP1PPPPPP/1B5R1/LNSGKGSNL b - 1");  // bishops face to face
    quiesce<PV>(h.position, h.root, -SCORE_INFINITE, SCORE_INFINITE, 0);
    ASSERT_TRUE(transpositionTable.probe(h.position.key())) << "unstopped, the node stores its value";

    transpositionTable.clear();
    fixtures::ScriptedInput input({"stop"}, false);
    pollState.counter = 0;
    pollState.interval = 1;  // the first child polls and reads the stop
    quiesce<PV>(h.position, h.root, -SCORE_INFINITE, SCORE_INFINITE, 0);
    EXPECT_TRUE(searchFlags.stop);
    EXPECT_FALSE(transpositionTable.probe(h.position.key()));
}
