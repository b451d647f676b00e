#include "search/connected_moves.h"

#include "board/tables.h"
#include "search/square_lines.h"

namespace vek {

namespace {

// The same piece moves twice: connected unless its first move was a detour
// it did not need for the second.
bool samePieceAgain(Move m, Move t) {
    if (m.from() == t.to()) return m.isPromotion() || t.isPromotion();  // there and back
    if (m.isDrop()) return t.isCapture() || t.isPromotion();
    if (PTYPE_EFFECT_TABLE[m.ptypeO() + 16][xyIndexOf(m.from(), t.to())] == 0) return true;
    if (t.isCapture()) return true;
    return t.isPromotion() && relativeRank(m.side(), rankOf(m.from())) >= 4;
}

// The threat captures a piece that attacks the threatening piece, while that
// piece moves off the line along which the previous move's slider aims at
// the king: a discovered check.
bool discoversCheck(const BoardState& st, int slider, Move t) {
    if (!t.isCapture() || slider < FIRST_LONG_PIECE) return false;
    const Piece victim = st.board[t.to()];
    const Piece blocker = st.board[t.from()];
    if (!victim.isPiece() || !blocker.isPiece()) return false;
    if (!(effectPieces(st.effects[t.from()]) & pieceBit(victim.number()))) return false;
    const Side side = st.sideToMove;
    const int king = st.kingSquare(side);
    const int sliderSquare = st.pieces[slider].square();
    // The blocker stands first on the king's line with the slider behind it.
    if (!(st.pinned[sideIndex(side)] & pieceBit(blocker.number()))) return false;
    const uint8_t d = rayDirection(sliderSquare, king);
    if (d == 0 || st.longSource[blocker.number()][d - LONG_UL] != slider) return false;
    return !strictlyBetween(sliderSquare, t.to(), king);
}

}  // namespace

bool isConnectedThreat(const BoardState& st, Move m, Move t) {
    if (!isValidMove(m) || !isValidMove(t)) return false;
    if (t.from() == m.to()) return samePieceAgain(m, t);
    if (t.to() == m.from()) return true;
    if (!m.isDrop() && !t.isDrop() && strictlyBetween(t.from(), m.from(), t.to())) return true;  // through the vacated square

    const Piece moved = st.board[m.to()];
    if (!moved.isPiece()) return false;
    const int n = moved.number();
    if (effectPieces(st.effects[t.to()]) & pieceBit(n)) return true;  // it now guards the target
    if (!t.isDrop() && (effectLongPieces(st.effects[t.from()]) & pieceBit(n))) {
        const uint8_t d = rayDirection(m.to(), t.from());
        if (d != 0 && d == rayDirection(m.to(), t.to())) return true;  // it sees through the threatening piece
    }
    return discoversCheck(st, n, t);
}

}  // namespace vek
