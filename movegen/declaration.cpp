/*
 * Decides the declaration in one pass over the mover's board pieces, then its hand, stopping at
 * the first failed condition.
 */
#include "movegen/declaration.h"

#include "board/board_state.h"

namespace vek {

namespace {

template <Side S>
bool canDeclare(const BoardState& st) {
    constexpr int si = sideIndex(S);
    const int king = st.kingSquare(S);
    if (!isOnBoard(king) || st.countOf(opponent(S), king) != 0 || !inPromotionZone(S, king)) return false;
    int pieces = 0, points = 0;
    // The king scores 0 but would wrongly count towards the ten pieces.
    PieceSet own = st.onBoard[si] & ~pieceBit(kingNumber(S));
    while (own) {
        const Piece p = st.pieces[popLowestPiece(own)];
        if (!inPromotionZone(S, p.square())) continue;
        ++pieces;
        points += DECLARATION_POINTS[p.ptype()];
    }
    // Hand pieces add points only: ten zone pieces including two rooks give 18, leaving BLACK 10
    // to find in hand.
    if (pieces < DECLARATION_PIECES_NEEDED) return false;
    for (Ptype kind : HAND_PTYPE_ORDER) points += st.handCount[si][kind - 8] * DECLARATION_POINTS[kind];
    return points >= DECLARATION_POINTS_NEEDED[si];
}

}  // namespace

bool canDeclareWin(const BoardState& st) {
    return st.sideToMove == BLACK ? canDeclare<BLACK>(st) : canDeclare<WHITE>(st);
}

}  // namespace vek
