#include "movegen/gives_check.h"

#include "board/tables.h"

namespace vek {

bool isCheckingMove(const BoardState& st, Move move) {
    const Side mover = st.sideToMove;
    const int king = st.kingSquare(opponent(mover));
    if (!isOnBoard(king)) return false;
    const int to = move.to();

    // Odd: a one-step reach; even and non-zero: a long reach that needs the
    // squares between empty. The origin can never stand between them.
    const int32_t reach = ptypeEffect(makePtypeO(mover, move.kindAfterMove()), xyIndexOf(to, king));
    if (reach & 1) return true;
    if (reach != 0) {
        const int d = DIRECTION_BY_DIFFERENCE[differenceIndex(to, king)];
        if ((RAY_SETS[to][d] & RAY_SETS[king][oppositeDirection(d)] & st.occupied).empty()) return true;
    }

    // Uncovered: the origin's piece blocks a slider aimed at the king and
    // leaves its ray; a move along the ray keeps the king covered.
    if (move.isDrop()) return false;
    const int from = move.from();
    if (!(st.pinned[sideIndex(opponent(mover))] & pieceBit(st.board[from].number()))) return false;
    return DIRECTION_BY_DIFFERENCE[differenceIndex(king, from)] != DIRECTION_BY_DIFFERENCE[differenceIndex(king, to)];
}

}  // namespace vek
