// Position keys: the incremental update against a from-scratch sum over
// seeded random games with passes, drops and captures of promoted pieces.
#include <gtest/gtest.h>

#include <random>

#include "board/make_move.h"
#include "board/move_text.h"
#include "board/rule_checks.h"
#include "movegen/move_generators.h"
#include "search/position_keys.h"
#include "support/board_fixtures.h"

using namespace vek;
using fixtures::position;

// Carries one key through forty seeded games with keyAfterMove and compares it after each ply with
// computePositionKey on the resulting board, so a wrong update shows at the move that caused it. A
// second test pins down the side bit and move-order independence.
TEST(PositionKeys, IncrementalUpdateEqualsFromScratch) {
    std::mt19937 rng(9);
    for (int g = 0; g < 40; ++g) {
        BoardState st = position(g % 2 ? "startpos" : "sfen 4k4/9/9/9/9/9/9/9/4K4 b RBGSNLPrbgsnl2p 1");
        PositionKey key = computePositionKey(st);
        for (int ply = 0; ply < 200; ++ply) {
            ScoredMove moves[MAX_MOVES];
            ScoredMove* end = generateLegalMoves(st, moves);
            if (end == moves) break;
            Move m;
            if (!inCheck(st) && ply % 23 == 22) {
                m = movePass(st.sideToMove);
                // The pass is made by flipping the side by hand; makeMove is not called.
                st.sideToMove = opponent(st.sideToMove);
            } else {
                // Redraws until isLegalMove accepts, so the list must hold at least one such move.
                do m = moves[std::uniform_int_distribution<int>(0, int(end - moves) - 1)(rng)].move;
                while (!isLegalMove(st, m));
                makeMove(st, m);
            }
            // The side has already flipped here, so the mover is the opponent of sideToMove.
            key = keyAfterMove(key, opponent(st.sideToMove), m);
            ASSERT_EQ(key, computePositionKey(st)) << "game " << g << " ply " << ply << " " << moveToUsi(m);
            ASSERT_EQ(key & 1, st.sideToMove == BLACK ? 1u : 0u);
        }
    }
}

TEST(PositionKeys, SidesAndTranspositions) {
    const BoardState start = position("startpos");
    BoardState whiteToMove = start;
    whiteToMove.sideToMove = WHITE;
    EXPECT_EQ(computePositionKey(start) & 1, 1u);
    // Bit 0 alone carries the side, set for Black.
    EXPECT_EQ(computePositionKey(start) ^ computePositionKey(whiteToMove), 1u);
    EXPECT_EQ(computePositionKey(position("startpos moves 7g7f 3c3d 2g2f")),
              computePositionKey(position("startpos moves 2g2f 3c3d 7g7f")));
    // The same keys in every run: the generator is seeded with fixed words.
    EXPECT_NE(pieceKeys[0][PAWN][makeSquare(7, 7)], pieceKeys[1][PAWN][makeSquare(7, 7)]);
    // Keeps the side bit intact when this key is mixed in.
    EXPECT_EQ(exclusionKey & 1, 0u);
}
