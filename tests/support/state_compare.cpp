/*
 * Reports differences between board states as non-fatal gtest expectations, so one failing test
 * can list several fields instead of stopping at the first. One check sets a state against a
 * rebuilt one, another asks the board code for a stale field, and the third holds the recorded
 * change sets against the real differences across a move. The checks keep nothing between calls
 * and only read the states they are given.
 */
#include "support/state_compare.h"

#include <gtest/gtest.h>

#include <cstring>

#include "board/position_text.h"
#include "board/printers.h"
#include "board/state_check.h"

namespace fixtures {

using namespace vek;

namespace {

// Takes arrays by reference, so sizeof covers the whole array rather than a pointer. Padding bytes
// would be compared too.
template <typename T>
bool sameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

void expectSameDerivedState(const BoardState& a, const BoardState& b, const std::string& name) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(sameBytes(a.board, b.board)) << "board";
    EXPECT_TRUE(sameBytes(a.pieces, b.pieces)) << "pieces";
    EXPECT_TRUE(sameBytes(a.hand, b.hand)) << "hand";
    EXPECT_TRUE(sameBytes(a.pawnSquare, b.pawnSquare)) << "pawnSquare";
    EXPECT_TRUE(sameBytes(a.handCount, b.handCount)) << "handCount";
    EXPECT_EQ(a.sideToMove, b.sideToMove);
    EXPECT_EQ(a.usedPieces, b.usedPieces);
    EXPECT_EQ(a.previousState, b.previousState);
    for (int s = 0; s < BOARD_CELLS; ++s) EXPECT_EQ(a.effects[s], b.effects[s]) << "effects of " << s;
    for (int si = 0; si < 2; ++si) {
        EXPECT_EQ(a.effectedPieces[si], b.effectedPieces[si]) << "effectedPieces " << si;
        EXPECT_EQ(a.onBoard[si], b.onBoard[si]) << "onBoard " << si;
        EXPECT_EQ(a.pinned[si], b.pinned[si]) << "pinned " << si;
        EXPECT_EQ(a.kingNeighbourhood[si], b.kingNeighbourhood[si]) << "kingNeighbourhood " << si;
    }
    EXPECT_TRUE(sameBytes(a.kingRayEnd, b.kingRayEnd)) << "kingRayEnd";
    EXPECT_TRUE(sameBytes(a.longSource, b.longSource)) << "longSource";
    for (int n = FIRST_LONG_PIECE; n < PIECE_COUNT; ++n) {
        // Only `a` is asked, because a piece on board in one state and not in the other has
        // already failed the "pieces" comparison.
        if (!a.pieces[n].isOnBoardPiece()) continue;
        EXPECT_TRUE(sameBytes(a.longRayEnd[n - 32], b.longRayEnd[n - 32])) << "longRayEnd of " << n;
    }
    EXPECT_EQ(a.occupied, b.occupied);
    EXPECT_EQ(a.promoted, b.promoted);
}

void expectConsistentInDebug([[maybe_unused]] const BoardState& st) {
#ifndef NDEBUG
    // EXPECT_STREQ takes two null pointers as equal, so a null result passes and any other prints
    // the returned text.
    EXPECT_STREQ(staleDerivedField(st), nullptr) << stateToUsiText(st);
#endif
}

void expectChangeSetsCover(const BoardState& before, const BoardState& after, Move move, const std::string& name) {
    SCOPED_TRACE(name);
    PieceSet changedPieces = 0;
    for (int s = 0; s < BOARD_CELLS; ++s) {
        const SquareEffect x = before.effects[s], y = after.effects[s];
        if (x == y) continue;
        EXPECT_TRUE(after.changedSquares.contains(s)) << "effect change on " << s << " not recorded by " << move;
        // The XOR leaves just the bits that differ, so pieces whose effect on the square stayed
        // the same are not collected.
        changedPieces |= effectPieces(x ^ y);
    }
    // A subset test: with changed pieces 0b0110 and listed 0b0111 the result is 0 and passes,
    // while a changed piece left unlisted leaves its bit set.
    EXPECT_EQ(changedPieces & ~effectPieces(after.changedEffects), 0u) << "changedEffects of " << move;
    SquareSet touched = after.changedSquares | SINGLE_SQUARE_SET[move.to()];
    if (!move.isDrop()) touched |= SINGLE_SQUARE_SET[move.from()];
    // Unlike the subset tests around it, this one is exact, so a surplus square fails as well. A
    // drop has no origin square to add.
    EXPECT_EQ(after.touchedSquares, touched) << move;
    for (int si = 0; si < 2; ++si) {
        // A captured piece leaves the sets without being listed: it is in hand.
        const PieceSet flipped =
            (before.effectedPieces[si] ^ after.effectedPieces[si]) & (after.onBoard[0] | after.onBoard[1]);
        EXPECT_EQ(flipped & ~after.effectedChanged[si], 0u) << "effectedChanged " << si << " of " << move;
    }
}

}  // namespace fixtures
