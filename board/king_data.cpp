// Pins, king rays and king neighbourhoods. A side without a king on the board
// has no pins and no rays, and its neighbourhood word is left alone.
#include <cstring>

#include "board/board_state.h"
#include "board/tables.h"

namespace vek {

namespace {

// Steps from the king against direction d to the first non-empty cell.
inline int scanFromKing(const BoardState& st, int king, int d) {
    const int step = -DIRECTION_OFFSETS[d];
    int t = king + step;
    while (st.board[t].isEmpty()) t += step;
    return t;
}

// True when the piece on the cell is stopped in direction d by a slider of
// the king's opponent: it is then first on that line from the king.
inline bool blocksOpponentSlider(const BoardState& st, int cell, int d, Side side) {
    const Piece w = st.board[cell];
    if (!w.isPiece()) return false;
    const int source = st.longSource[w.number()][d];
    return source != NO_LONG_SOURCE && (st.onBoard[sideIndex(opponent(side))] & pieceBit(source));
}

template <Side S>
KingNeighbourhoodInfo kingNeighbourhood(const BoardState& st) {
    constexpr Side O = opponent(S);
    constexpr int si = sideIndex(S);
    const int king = st.kingSquare(S);
    const PieceSet pinned = st.pinned[si];
    KingNeighbourhoodInfo info = 0;
    auto set = [&info](int c, auto... facts) { info |= neighbourFactBits(c, facts...); };

    for (int c : NEIGHBOUR_SCAN_ORDER) {
        const int e = king + sideOffset(S, c);
        const Piece w = st.board[e];
        if (w.isEdge()) continue;
        const bool empty = w.isEmpty();
        const bool own = !empty && w.owner() == S;
        if (effectCount(st.effects[e], O) == 0) {
            if (empty) set(c, NEIGHBOUR_ESCAPE, NEIGHBOUR_NOT_OWN, NEIGHBOUR_EMPTY);
            else if (!own) set(c, NEIGHBOUR_ESCAPE, NEIGHBOUR_NOT_OWN);
            continue;
        }
        const PieceSet defenders = effectPieces(st.effects[e]) & ~KINGS_MASK & st.onBoard[si];
        bool defended = (defenders & ~pinned) != 0;
        if (!defended) {
            const int line = lineClass(king, e);
            forEachPiece(defenders, [&](int p) {
                if (lineClass(king, st.pieces[p].square()) == line) defended = true;
            });
        }
        if (defended) {
            if (own) set(c, NEIGHBOUR_ATTACKED);
            else if (empty) set(c, NEIGHBOUR_NOT_OWN, NEIGHBOUR_EMPTY, NEIGHBOUR_ATTACKED);
            else set(c, NEIGHBOUR_NOT_OWN);
        } else {
            if (own) set(c, NEIGHBOUR_UNDEFENDED, NEIGHBOUR_ATTACKED);
            else if (empty)
                set(c, NEIGHBOUR_EMPTY_UNDEFENDED, NEIGHBOUR_NOT_OWN, NEIGHBOUR_UNDEFENDED, NEIGHBOUR_EMPTY,
                    NEIGHBOUR_ATTACKED);
            else set(c, NEIGHBOUR_NOT_OWN);
        }
    }

    // The king hides a sliding checker's effect from the square straight
    // behind it, so that square is no escape.
    const PieceSet sliders = effectLongPieces(st.effects[king]) & st.onBoard[sideIndex(O)];
    forEachPiece(sliders, [&](int p) {
        const int from = st.pieces[p].square();
        const int d = S == BLACK ? DIRECTION_BY_DIFFERENCE[differenceIndex(from, king)]
                                 : DIRECTION_BY_DIFFERENCE[differenceIndex(king, from)];
        if (d < 8) info &= ~neighbourFactBit(NEIGHBOUR_ESCAPE, d);
    });
    return info;
}

}  // namespace

void computePinMask(BoardState& st, Side side) {
    const int si = sideIndex(side);
    if (!st.hasKing(side)) {
        st.pinned[si] = 0;
        std::memset(st.kingRayEnd[si], 0, sizeof st.kingRayEnd[si]);
        return;
    }
    const int king = st.kingSquare(side);
    PieceSet mask = 0;
    for (int d : NEIGHBOUR_SCAN_ORDER) {
        const int end = scanFromKing(st, king, d);
        st.kingRayEnd[si][d] = uint8_t(end);
        if (blocksOpponentSlider(st, end, d, side)) mask |= pieceBit(st.board[end].number());
    }
    st.pinned[si] = mask;
}

KingNeighbourhoodInfo computeKingNeighbourhood(Side side, const BoardState& st) {
    return side == BLACK ? kingNeighbourhood<BLACK>(st) : kingNeighbourhood<WHITE>(st);
}

void updateKingRay(BoardState& st, int square, int& slot, Side side) {
    if (!st.hasKing(side)) return;
    const int si = sideIndex(side);
    const int king = st.kingSquare(side);
    const int code = LONG_DIRECTION_BY_XY[xyIndexOf(square, king)];
    if (code < LONG_UL || code == slot) return;
    slot = code;
    const int d = code - LONG_UL;
    const Piece old = st.board[st.kingRayEnd[si][d]];
    if (old.isPiece()) st.pinned[si] &= ~pieceBit(old.number());
    const int end = scanFromKing(st, king, d);
    st.kingRayEnd[si][d] = uint8_t(end);
    if (blocksOpponentSlider(st, end, d, side)) st.pinned[si] |= pieceBit(st.board[end].number());
}

void refreshPins(BoardState& st, const PieceSet oldPinned[2]) {
    for (Side side : PLAYERS) {
        if (!st.hasKing(side)) continue;
        const int si = sideIndex(side);
        if ((st.touchedSquares & NEIGHBOUR_SETS[st.kingSquare(side)]) || st.pinned[si] != oldPinned[si])
            st.kingNeighbourhood[si] = computeKingNeighbourhood(side, st);
    }
}

}  // namespace vek
