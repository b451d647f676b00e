// The search position: keys through both ways of making moves, make and
// unmake as exact inverses, the history rules, and the per-thread copy.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <random>
#include <vector>

#include "board/make_move.h"
#include "board/move_text.h"
#include "board/rule_checks.h"
#include "eval/evaluation.h"
#include "movegen/move_generators.h"
#include "search/position_moves.h"
#include "search/search_position.h"
#include "support/board_fixtures.h"
#include "support/eval_harness.h"
#include "support/state_compare.h"

using namespace vek;
using fixtures::setUp;

namespace {

// Picks a random move, or MOVE_NONE if the generator finds none. With allowPass set, a side not in
// check passes about once in twenty calls. The tests seed rng with fixed numbers, so a failing
// line of moves can be played again.
Move randomMove(const BoardState& st, std::mt19937& rng, bool allowPass) {
    ScoredMove moves[MAX_MOVES];
    ScoredMove* end = generateLegalMoves(st, moves);
    if (end == moves) return MOVE_NONE;
    if (allowPass && !inCheck(st) && std::uniform_int_distribution<int>(0, 19)(rng) == 0) return movePass(st.sideToMove);
    Move m;
    // The generated list may hold moves that isLegalMove still rejects, so it draws again until
    // one is accepted.
    do m = moves[std::uniform_int_distribution<int>(0, int(end - moves) - 1)(rng)].move;
    while (!isLegalMove(st, m));
    return m;
}

// Works out whether m gives check by playing it on a copy, independently of the position under
// test. A pass has its low 16 bits zero and is answered before makeMove.
bool checks(const BoardState& st, Move m) {
    if ((m.word & 0xffff) == 0) return false;
    BoardState after = st;
    makeMove(after, m);
    // The mover is taken from st, since the side to move in the copy is no longer the one that
    // moved.
    return after.countOf(st.sideToMove, after.kingSquare(opponent(st.sideToMove))) != 0;
}

}  // namespace

TEST(SearchPosition, MovesWithHistoryKeepKeysAndCounters) {
    std::mt19937 rng(31);
    // The second start has only the kings on the board and pieces in both hands, so the line
    // begins with drops as well as king moves.
    for (const char* start : {"startpos", "sfen 4k4/9/9/9/9/9/9/9/4K4 b RBGSNLPrbgsnl2p 1"}) {
        SearchPosition p;
        setUp(p, start);
        // Sized once and never grown: the position keeps pointing at these records, and a
        // reallocation would leave currentRecord dangling.
        std::vector<StateRecord> records(120);
        for (int n = 0; n < 120; ++n) {
            const Move m = randomMove(p.state(), rng, true);
            if (m == MOVE_NONE) break;
            const PositionKey before = p.key();
            const bool check = checks(p.state(), m);
            // Read before the move, like the mover below, because making the move changes both the
            // counter and the side to move.
            const int oldChecks = p.consecutiveChecks[sideIndex(p.sideToMove())];
            const Side mover = p.sideToMove();
            p.makeMoveWithHistory(m, records[n]);
            ASSERT_EQ(p.key(), computePositionKey(p.state())) << moveToUsi(m);
            EXPECT_EQ(p.currentRecord->keyCount, n + 1);
            // A pass made this way counts like any other move. Only makeNullMove sets this counter
            // back to 0.
            EXPECT_EQ(p.currentRecord->pliesSinceNull, n + 1);
            // Slot n holds the key from before move n, so the current key itself is not yet in the
            // history.
            EXPECT_EQ(p.keyHistory[n], before);
            EXPECT_EQ(p.currentRecord->captured, m.capturedPtype());
            // The counter belongs to the mover: a check adds one and any other move, a pass
            // included, sets it to 0.
            EXPECT_EQ(p.consecutiveChecks[sideIndex(mover)], check ? oldChecks + 1 : 0);
            if ((m.word & 0xffff) == 0) {
                EXPECT_EQ(p.key() ^ before, 1u) << "a pass changes only the side bit";
            }
        }
        EXPECT_EQ(p.nodes, uint64_t(p.currentRecord->keyCount));
    }
}

// Search moves down a random line and back: every step up restores the
// key, the counters, the records and the board exactly.
TEST(SearchPosition, SearchMovesUnmakeExactly) {
    std::mt19937 rng(37);
    for (int line = 0; line < 30; ++line) {
        SearchPosition p;
        setUp(p, line % 2 ? "startpos" : "sfen l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w RGgsn5p 1");
        // Each move takes the next entry, so 40 moves need 41 of the 64; evalEnd marks where the
        // array stops.
        OpenMidEndingEval evals[64];
        buildEvaluation(evals[0], p.state());
        p.eval = &evals[0];
        p.evalEnd = std::end(evals);
        // record and slot are storage that makeSearchMove fills and the position then points into.
        // The other fields are a snapshot taken before the move, to compare with after its unmake.
        struct Frame {
            StateRecord record;
            BoardState slot;
            PositionKey key;
            int32_t checks[2];
            const StateRecord* current;
            const BoardState* state;
        };
        // Fixed at 40 frames so that no address changes while the position and its chain of
        // previous states point into them.
        std::vector<Frame> frames(40);
        int depth = 0;
        for (; depth < 40; ++depth) {
            const Move m = randomMove(p.state(), rng, true);
            if (m == MOVE_NONE) break;
            Frame& f = frames[depth];
            f.key = p.key();
            std::memcpy(f.checks, p.consecutiveChecks, sizeof f.checks);
            f.current = p.currentRecord;
            f.state = p.currentState;
            p.makeSearchMove(m, f.record, f.slot, checks(p.state(), m));
            ASSERT_EQ(p.key(), computePositionKey(p.state()));
            ASSERT_EQ(p.currentState, &f.slot);
            // The new state links back to the one before it, and this chain is what unmaking walks
            // up.
            ASSERT_EQ(p.currentState->previousState, f.state);
            ASSERT_EQ(p.eval, &evals[depth + 1]);
            ASSERT_EQ(p.eval->progressLink, &evals[depth]);
            // Rebuilds the derived fields from scratch on a copy, to show that updating them move
            // by move gives the same result.
            BoardState rebuilt = p.state();
            rebuildDerivedState(rebuilt);
            fixtures::expectSameDerivedState(p.state(), rebuilt, moveToUsi(m));
        }
        // Moves come off newest first. After d is undone, the position must match the snapshot
        // that frame d took before its move was made.
        for (int d = depth - 1; d >= 0; --d) {
            p.unmakeSearchMove();
            const Frame& f = frames[d];
            ASSERT_EQ(p.key(), f.key);
            ASSERT_EQ(p.currentRecord, f.current);
            ASSERT_EQ(p.currentState, f.state);
            ASSERT_EQ(0, std::memcmp(p.consecutiveChecks, f.checks, sizeof f.checks));
            ASSERT_EQ(p.eval, &evals[d]);
        }
        EXPECT_EQ(p.currentState, &p.ownState);
        EXPECT_EQ(p.currentRecord, &p.rootRecord);
        // Unmaking does not take nodes back: the count is still the number of moves made.
        EXPECT_EQ(p.nodes, uint64_t(depth));
    }
}

TEST(SearchPosition, RebaseAndThreadCopy) {
    SearchPosition p;
    setUp(p, "startpos");
    // A value unlike the default, to show that the copy carries it over.
    p.gamePly = 7;
    StateRecord records[3];
    BoardState slot;
    const char* moves[] = {"7g7f", "3c3d"};
    for (int i = 0; i < 2; ++i) p.makeMoveWithHistory(usi::strToMove(moves[i], p.state()), records[i]);
    // The two moves before changed p's own state; this one lives in slot. The copy below is
    // therefore taken while the current state is not ownState, and must hold the board after all
    // three moves.
    p.makeSearchMove(usi::strToMove("8h2b+", p.state()), records[2], slot, false);

    SearchPosition copy(p, 3);
    EXPECT_EQ(copy.threadIndex, 3);
    EXPECT_EQ(copy.nodes, 0u);
    EXPECT_EQ(copy.eval, nullptr);
    EXPECT_EQ(copy.gamePly, 7);
    EXPECT_EQ(copy.currentState, &copy.ownState);
    EXPECT_EQ(copy.currentRecord, &copy.rootRecord);
    EXPECT_EQ(copy.rootRecord.previous, nullptr);
    EXPECT_EQ(copy.key(), p.key());
    EXPECT_EQ(copy.rootRecord.keyCount, 3);
    EXPECT_EQ(0, std::memcmp(copy.keyHistory, p.keyHistory, sizeof p.keyHistory));
    EXPECT_EQ(copy.ownState.previousState, nullptr);
    // The expected state has its link cleared, because the copy stands alone and must not point
    // into p's chain.
    fixtures::expectSameDerivedState(copy.ownState, [&] {
        BoardState s = p.state();
        s.previousState = nullptr;
        return s;
    }(), "copy");

    // The generators and move tests read the current state, not the root.
    ScoredMove list[MAX_MOVES];
    EXPECT_EQ(generateLegalMoves(p, list) - list, generateLegalMoves(p.state(), list) - list);
    // ownState is still the board before the bishop's capture, with the other side to move, so its
    // move count tells whether a generator wrongly read the root.
    EXPECT_NE(generateLegalMoves(p, list) - list, generateLegalMoves(p.ownState, list) - list);
    const Move retake = usi::strToMove("3a2b", p.state());
    EXPECT_EQ(isCheckingMove(p, retake), isCheckingMove(p.state(), retake));
    EXPECT_TRUE(isSafeMove(p, retake));
    EXPECT_FALSE(inCheck(p));

    // The search move must come off first, as its board is in slot and not in ownState. The
    // current record is then records[1], outside p, and rebasing makes rootRecord current with its
    // two keys.
    p.unmakeSearchMove();
    p.rebaseToCurrentState();
    EXPECT_EQ(p.currentRecord, &p.rootRecord);
    EXPECT_EQ(p.rootRecord.keyCount, 2);
    EXPECT_EQ(p.key(), computePositionKey(p.ownState));
}

// The evaluation may lag the board by a move: wherever it is read along a
// line of search moves and null moves, it equals a fresh build of the board,
// whether the positions before were read or skipped.
TEST(SearchPosition, EvaluationReadAnywhereEqualsAFreshBuild) {
    const evaltest::SeededWeights weights(11);
    std::mt19937 rng(53);
    for (int line = 0; line < 12; ++line) {
        SearchPosition p;
        setUp(p, line % 2 ? "startpos" : "sfen l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w RGgsn5p 1");
        // The root plus two entries for each of the 40 plies; a search move or a null move uses
        // one.
        std::vector<OpenMidEndingEval> evals(2 * 40 + 1);
        buildEvaluation(evals[0], p.state());
        p.eval = &evals[0];
        p.evalEnd = evals.data() + evals.size();
        struct Frame {
            StateRecord record;
            BoardState slot;
            NullMoveUndo undo;
            bool nullMove = false;
        };
        std::vector<Frame> frames(40);
        int made = 0;
        for (; made < 40; ++made) {
            Frame& f = frames[made];
            const Move m = randomMove(p.state(), rng, false);
            if (m == MOVE_NONE) break;
            // About one ply in six is a null move, but never in check. The move drawn above is
            // then dropped, and f.nullMove tells the way back which unmake to call.
            f.nullMove = !inCheck(p.state()) && std::uniform_int_distribution<int>(0, 5)(rng) == 0;
            if (f.nullMove) {
                p.makeNullMove(f.undo);
            } else {
                p.makeSearchMove(m, f.record, f.slot, checks(p.state(), m));
            }
            // Only about one position in three is read, so evaluation() often has to catch up over
            // several moves, null moves among them.
            if (std::uniform_int_distribution<int>(0, 2)(rng) != 0) continue;
            OpenMidEndingEval rebuilt;
            buildEvaluation(rebuilt, p.state());
            ASSERT_EQ(evaltest::firstDifference(p.evaluation(), rebuilt), "") << "line " << line << " ply " << made;
        }
        // made is the number of moves on the line, also after an early break, so the decrement
        // lands on the newest frame first.
        while (made-- > 0) {
            if (frames[made].nullMove)
                p.unmakeNullMove(frames[made].undo);
            else
                p.unmakeSearchMove();
        }
        EXPECT_EQ(p.eval, &evals[0]);
    }
}

// The null move changes the current record and board state in place and
// gives back every field, the key history's length included; with the
// history full it records nothing.
TEST(SearchPosition, NullMoveRestoresEverything) {
    // An ordinary length, a history with one free slot, and a full one. After the null move the
    // key counts are 4, KEY_HISTORY_SIZE and still KEY_HISTORY_SIZE.
    for (int earlier : {3, KEY_HISTORY_SIZE - 1, KEY_HISTORY_SIZE}) {
        SCOPED_TRACE(earlier);
        SearchPosition p;
        setUp(p, "sfen l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w RGgsn5p 1");
        p.rootRecord.keyCount = p.rootRecord.pliesSinceNull = earlier;
        // White is to move and has index 1. A count other than 0 makes both the reset by the null
        // move and its return visible.
        p.consecutiveChecks[1] = 2;
        OpenMidEndingEval evals[2];
        buildEvaluation(evals[0], p.state());
        p.eval = &evals[0];
        p.evalEnd = std::end(evals);
        // Full copies, because the null move writes into the current record and state and does not
        // push new ones.
        const StateRecord record = p.rootRecord;
        const BoardState state = p.state();

        NullMoveUndo undo;
        p.makeNullMove(undo);
        EXPECT_EQ(p.key(), record.key ^ 1);
        EXPECT_EQ(p.key(), computePositionKey(p.state()));
        EXPECT_EQ(p.sideToMove(), BLACK);
        EXPECT_EQ(p.currentRecord->pliesSinceNull, 0);
        EXPECT_EQ(p.currentRecord->keyCount, std::min(earlier + 1, KEY_HISTORY_SIZE));
        if (earlier < KEY_HISTORY_SIZE) {
            EXPECT_EQ(p.keyHistory[earlier], record.key);
        }
        EXPECT_EQ(p.consecutiveChecks[1], 0);
        EXPECT_EQ(p.eval, &evals[1]);
        // The null move only prepares the next entry with its side to move; the value stays
        // uncomputed until it is read.
        EXPECT_EQ(evals[1].cachedValue, EVAL_NOT_COMPUTED);
        EXPECT_EQ(evals[1].sideToMove, BLACK);

        p.unmakeNullMove(undo);
        EXPECT_EQ(p.currentRecord, &p.rootRecord);
        EXPECT_EQ(0, std::memcmp(p.currentRecord, &record, sizeof record));
        EXPECT_EQ(p.sideToMove(), WHITE);
        EXPECT_EQ(0, std::memcmp(p.state().board, state.board, sizeof state.board));
        EXPECT_EQ(p.consecutiveChecks[1], 2);
        EXPECT_EQ(p.eval, &evals[0]);
        EXPECT_EQ(p.nodes, 0u);
    }
}

// Moves made on a full key history neither write past it nor find
// repetitions through the keys they could not record; unmaking them gives
// the history back as it was.
TEST(SearchPosition, FullKeyHistoryRecordsNothing) {
    SearchPosition p;
    setUp(p, "sfen 4k4/9/9/9/9/9/9/9/4K4 b - 1");
    // Two slots are free for five moves: the first two fill them, and the last three must leave
    // the count at KEY_HISTORY_SIZE.
    p.rootRecord.keyCount = p.rootRecord.pliesSinceNull = KEY_HISTORY_SIZE - 2;
    // Both kings step out and back, so the fourth move restores the starting board and the fifth
    // repeats the position after the first.
    const char* moves[] = {"5i5h", "5a5b", "5h5i", "5b5a", "5i5h"};
    StateRecord records[5];
    BoardState slots[5];
    for (int i = 0; i < 5; ++i) {
        p.makeSearchMove(usi::strToMove(moves[i], p.state()), records[i], slots[i], false);
        EXPECT_LE(p.currentRecord->keyCount, KEY_HISTORY_SIZE);
    }
    EXPECT_EQ(p.currentRecord->keyCount, KEY_HISTORY_SIZE);
    EXPECT_EQ(p.currentRecord->pliesSinceNull, 0) << "the keys of the cycle are not all recorded";
    for (int i = 0; i < 5; ++i) p.unmakeSearchMove();
    // The count returns through the chain of records, down to the root record set above.
    EXPECT_EQ(p.currentRecord->keyCount, KEY_HISTORY_SIZE - 2);
}
