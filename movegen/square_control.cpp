/*
 * Answers from the square's effect word, cheapest test first: no effect at all, an unpinned piece,
 * then pinned pieces one by one against their line.
 */
#include "movegen/square_control.h"

#include "movegen/primitives.h"

namespace vek {

namespace {

template <Side S>
bool controls(const BoardState& st, int square) {
    const SquareEffect e = st.effects[square];
    if (effectCount(e, S) == 0) return false;
    PieceSet reaching = effectPieces(e) & st.onBoard[sideIndex(S)] & ~KINGS_MASK;
    if (reaching & ~st.pinned[sideIndex(S)]) return true;
    while (reaching) {
        const int n = popLowestPiece(reaching);
        if (pinAllows<S>(st, n, st.pieces[n].square(), square)) return true;
    }
    // The king comes last because it alone depends on the opponent's effect count being zero.
    return (e & pieceBit(kingNumber(S))) && effectCount(e, opponent(S)) == 0;
}

}  // namespace

bool controlsSquare(const BoardState& st, Side side, int square) {
    return side == BLACK ? controls<BLACK>(st, square) : controls<WHITE>(st, square);
}

}  // namespace vek
