/*
 * Turns a position or a move by half a turn and swaps the sides, rebuilding the board from the
 * pieces in use.
 */
#include "support/colour_mirror.h"

namespace fixtures {

using namespace vek;

BoardState colourMirror(const BoardState& st) {
    SimpleState m;
    for (int n = 0; n < PIECE_COUNT; ++n) {
        if (!(st.usedPieces & pieceBit(n))) continue;
        const Piece p = st.pieces[n];
        // Square 0 means in hand and is passed on without rotation, as is the origin of a drop in
        // mirroredMove.
        m.setPiece(opponent(p.owner()), p.square() ? rotateSquare(p.square()) : 0, p.ptype());
    }
    m.sideToMove = opponent(st.sideToMove);
    return BoardState(m);
}

Move mirroredMove(Move move) {
    const int from = move.isDrop() ? 0 : rotateSquare(move.from());
    return Move::normal(from, rotateSquare(move.to()), makePtypeO(opponent(move.side()), move.ptype()),
                        move.capturedPtype(), move.isPromotion());
}

}  // namespace fixtures
