/*
 * Recomputes a position's derived data with the slow reference and expects the engine's fields to
 * agree. The position passes once through fromState and analyse, and the square, piece and side
 * tables are then compared in turn. Occupancy, piece sets and pawn files are instead rebuilt here
 * from the reference cells.
 */
#include "support/reference_check.h"

#include <gtest/gtest.h>

#include "support/reference_board.h"

namespace ref {

using namespace vek;

void expectMatchesReference(const BoardState& st, const std::string& name) {
    SCOPED_TRACE(name);
    const Position pos = fromState(st);
    const Analysis a = analyse(pos);

    for (int s = 0; s < BOARD_CELLS; ++s) {
        if (!isOnBoard(s)) {
            EXPECT_EQ(st.effects[s], 0u) << "edge cell " << s;
            continue;
        }
        EXPECT_EQ(effectPieces(st.effects[s]), a.attackers[s]) << "attackers of " << s;
        // The reference set is cut to LONG_PIECES_MASK, so a slide by a piece number outside the
        // mask is compared only as an ordinary attacker, on the line above.
        EXPECT_EQ(effectLongPieces(st.effects[s]), a.longAttackers[s] & LONG_PIECES_MASK) << "long bits of " << s;
        EXPECT_EQ(effectCount(st.effects[s], BLACK), a.count[0][s]) << "black count of " << s;
        EXPECT_EQ(effectCount(st.effects[s], WHITE), a.count[1][s]) << "white count of " << s;
    }
    for (int n = 0; n < PIECE_COUNT; ++n)
        for (int d = 0; d < 8; ++d) EXPECT_EQ(st.longSource[n][d], a.longSource[n][d]) << "longSource " << n << "/" << d;
    for (int n = FIRST_LONG_PIECE; n < PIECE_COUNT; ++n) {
        // Ray ends are compared only for pieces on the board. Rows start at piece 32, so piece 33
        // is read from row 1.
        if (!st.pieces[n].isOnBoardPiece()) continue;
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_EQ(st.longRayEnd[n - 32][slot], a.longRayEnd[n - 32][slot]) << "longRayEnd " << n << "/" << slot;
    }

    SquareSet occupied;
    PieceSet onBoard[2] = {}, promoted = 0;
    // A file without an unpromoted pawn keeps 0, and so do the entries 0 and 10 to 15.
    uint8_t pawnSquare[2][16] = {};
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y) {
            const Cell& c = pos.at(x, y);
            if (!c.occupied) continue;
            occupied |= SINGLE_SQUARE_SET[makeSquare(x, y)];
            onBoard[sideIndex(c.side)] |= pieceBit(c.number);
            if (!isBasic(c.kind)) promoted |= pieceBit(c.number);
            if (c.kind == PAWN) pawnSquare[sideIndex(c.side)][x] = uint8_t(makeSquare(x, y));
        }
    EXPECT_EQ(st.occupied, occupied);
    for (int si = 0; si < 2; ++si) {
        EXPECT_EQ(st.onBoard[si], onBoard[si]) << "onBoard " << si;
        EXPECT_EQ(st.effectedPieces[si], a.effectedPieces[si]) << "effectedPieces " << si;
        for (int f = 0; f < 16; ++f) EXPECT_EQ(st.pawnSquare[si][f], pawnSquare[si][f]) << "pawn file " << f;
        for (int p = GOLD; p <= ROOK; ++p) EXPECT_EQ(st.handCount[si][p - 8], pos.hand[si][p]) << ptypeName(p);
        EXPECT_EQ(st.hasKing(PLAYERS[si]), a.hasKing[si]);
        // Pins, king rays and the king's neighbourhood are compared only when the side has a king.
        if (!a.hasKing[si]) continue;
        EXPECT_EQ(st.pinned[si], a.pinned[si]) << "pinned " << si;
        for (int d = 0; d < 8; ++d) EXPECT_EQ(st.kingRayEnd[si][d], a.kingRayEnd[si][d]) << "kingRayEnd " << si << "/" << d;
        EXPECT_EQ(st.kingNeighbourhood[si], a.kingNeighbourhood[si]) << std::hex << "kingNeighbourhood " << si;
    }
    EXPECT_EQ(st.promoted, promoted);
}

}  // namespace ref
