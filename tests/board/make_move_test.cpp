// Move execution: the incrementally updated state against a rebuild and the
// reference rules over seeded random games, and the documented cases of ray
// cuts, extensions, captures and pawn files.
#include <gtest/gtest.h>

#include <random>

#include "board/make_move.h"
#include "board/move_text.h"
#include "board/position_text.h"
#include "board/printers.h"
#include "support/board_fixtures.h"
#include "support/reference_check.h"
#include "support/reference_rules.h"
#include "support/state_compare.h"

using namespace vek;
using fixtures::position;

namespace {

BoardState after(const BoardState& st, const char* move) {
    BoardState next = st;
    makeMove(next, usi::strToMove(move, st));
    return next;
}

// Plays seeded random legal games and checks every position reached.
void playRandomGames(const std::string& start, int games, int maxPlies, unsigned seed) {
    std::mt19937 rng(seed);
    for (int g = 0; g < games; ++g) {
        BoardState st = position(start);
        for (int ply = 0; ply < maxPlies; ++ply) {
            const std::vector<Move> moves = ref::legalEngineMoves(st);
            if (moves.empty()) break;
            const Move m = moves[std::uniform_int_distribution<size_t>(0, moves.size() - 1)(rng)];
            BoardState next = st;
            makeMove(next, m);
            const std::string name = start + " game " + std::to_string(g) + " ply " + std::to_string(ply) + " " +
                                     moveToUsi(m);
            BoardState rebuilt = next;
            rebuildDerivedState(rebuilt);
            fixtures::expectSameDerivedState(next, rebuilt, name);
            fixtures::expectChangeSetsCover(st, next, m, name);
            if (ply % 16 == 0) ref::expectMatchesReference(next, name);
            if (::testing::Test::HasFailure()) return;
            st = next;
        }
    }
}

}  // namespace

TEST(MakeMove, RandomGamesFromTheStartMatchARebuild) { playRandomGames("startpos", 40, 200, 1); }

TEST(MakeMove, RandomGamesWithPiecesInHandMatchARebuild) {
    playRandomGames("sfen l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w RGgsn5p 1", 25, 150, 2);
    playRandomGames("sfen R8/2K1S1SSk/4B4/9/9/9/9/9/1L1L1L3 b RBGSNLP3g3n17p 1", 25, 150, 3);
    playRandomGames("sfen 4k4/9/9/9/9/9/9/9/4K4 b RBGSNLPrb3g3s3n3l17p 1", 25, 150, 4);
}

TEST(MakeMove, UnblockingARookFile) {
    // The pawn in front of the rook leaves: the squares behind it join the rook's ray.
    const BoardState st = position("sfen 4k4/9/9/9/9/9/4P4/4R4/4K4 b - 1");
    const BoardState next = after(st, "5g5f");
    const int rook = st.board[makeSquare(5, 8)].number();
    const int pawn = st.board[makeSquare(5, 7)].number();
    EXPECT_TRUE(effectLongPieces(next.effects[makeSquare(5, 7)]) & pieceBit(rook));
    EXPECT_EQ(next.longSource[pawn][U], rook);
    EXPECT_TRUE(next.effectedPieces[sideIndex(BLACK)] & pieceBit(pawn));
    EXPECT_EQ(next.longRayEnd[rook - 32][U / 2], makeSquare(5, 6));
}

TEST(MakeMove, CapturingABishopsBlockerInheritsItsRay) {
    // The black bishop on 9g is stopped by the white silver on 6d; the gold takes it.
    const BoardState s2 = position("sfen 4k4/9/9/3s5/4G4/9/B8/9/4K4 b - 1");
    const int bishop = s2.board[makeSquare(9, 7)].number();
    const int silver = s2.board[makeSquare(6, 4)].number();
    const int gold = s2.board[makeSquare(5, 5)].number();
    ASSERT_EQ(s2.longSource[silver][UR], bishop);
    const BoardState n2 = after(s2, "5e6d");
    EXPECT_EQ(n2.longSource[gold][UR], bishop);
    EXPECT_EQ(n2.longRayEnd[bishop - 32][UR / 2], makeSquare(6, 4));
    for (uint8_t source : n2.longSource[silver]) EXPECT_EQ(source, NO_LONG_SOURCE);
}

TEST(MakeMove, PawnFiles) {
    const BoardState st = position("sfen 4k4/9/9/3p5/4P4/9/9/9/4K4 b P 1");
    const BoardState dropped = after(st, "P*1e");
    EXPECT_EQ(dropped.pawnSquare[0][1], makeSquare(1, 5));
    EXPECT_EQ(dropped.handCount[0][PAWN - 8], 0);

    const BoardState promoted = after(position("sfen 4k4/9/4P4/9/9/9/9/9/4K4 b - 1"), "5c5b+");
    EXPECT_EQ(promoted.pawnSquare[0][5], 0);
    EXPECT_TRUE(promoted.promoted & pieceBit(promoted.board[makeSquare(5, 2)].number()));

    const BoardState captured = after(position("sfen 4k4/9/9/4p4/4P4/9/9/9/4K4 b - 1"), "5e5d");
    EXPECT_EQ(captured.pawnSquare[1][5], 0);
    EXPECT_EQ(captured.pawnSquare[0][5], makeSquare(5, 4));
    EXPECT_EQ(captured.handCount[0][PAWN - 8], 1);

    const BoardState keeps = after(position("sfen 4k4/9/9/3+p5/4G4/9/3P5/9/4K4 b - 1"), "5e6d");
    EXPECT_EQ(keeps.pawnSquare[0][6], makeSquare(6, 7)) << "a promoted pawn's capture leaves the files alone";
}

TEST(MakeMove, KingMoveRecomputesItsPinsAndOtherMovesRepairThem) {
    // The white rook pins the black gold; after the king steps aside the pin is gone.
    const BoardState st = position("sfen 4r3k/9/9/9/9/9/9/4G4/4K4 b - 1");
    const int gold = st.board[makeSquare(5, 8)].number();
    EXPECT_EQ(st.pinned[0], pieceBit(gold));
    const BoardState kingAside = after(st, "5i4i");
    EXPECT_EQ(kingAside.pinned[0], 0u);
    const BoardState goldAside = after(st, "5h4h");  // illegal in play, but the bookkeeping must hold
    EXPECT_EQ(goldAside.pinned[0], 0u);
    EXPECT_EQ(goldAside.kingRayEnd[0][D], makeSquare(5, 1));
}
