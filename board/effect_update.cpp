#include "board/effect_update.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "board/tables.h"

namespace vek {

namespace {

// The owner's one-step and knight directions, in the owner's frame.
constexpr uint32_t shortDirections(int ptype) { return PTYPE_DIRECTION_MASK[ptype] & SHORT_DIRECTION_BITS; }

// The long directions of the kind as absolute one-step directions (BLACK's
// frame): a WHITE piece's own direction d travels in d ^ 4.
template <Side S>
constexpr uint32_t absoluteLongDirections(int ptype) {
    const uint32_t own = (PTYPE_DIRECTION_MASK[ptype] >> 16) & 0xff;
    return S == BLACK ? own : ((own << 4) | (own >> 4)) & 0xff;
}

template <Side S>
constexpr int shortTarget(int square, int d) {
    return S == BLACK ? square + DIRECTION_OFFSETS[d] : square - DIRECTION_OFFSETS[d];
}

inline int stepsBetween(int from, int to) {
    return std::max(std::abs(fileOf(to) - fileOf(from)), std::abs(rankOf(to) - rankOf(from)));
}

}  // namespace

template <Side S>
void addPieceEffects(BoardState& st, int ptype, int q, int n) {
    constexpr int si = sideIndex(S);
    const bool isLong = isLongPtype(ptype);
    st.changedEffects |= pieceBit(n) | countBit(S) | (isLong ? 1ull << (n + 8) : 0);

    const SquareEffect sd = shortDelta(S, n);
    for (uint32_t dirs = shortDirections(ptype); dirs; dirs &= dirs - 1) {
        const int t = shortTarget<S>(q, std::countr_zero(dirs));
        const Piece w = st.board[t];
        if (w.isEdge()) continue;
        st.effects[t] += sd;
        st.changedSquares |= SINGLE_SQUARE_SET[t];
        if (w.isPiece()) {
            st.effectedPieces[si] |= pieceBit(w.number());
            st.effectedChanged[si] |= pieceBit(w.number());
        }
    }
    if (!isLong) return;

    const SquareEffect ld = longDelta(S, n);
    for (uint32_t dirs = absoluteLongDirections<S>(ptype); dirs; dirs &= dirs - 1) {
        const int d = std::countr_zero(dirs);
        const int step = DIRECTION_OFFSETS[d];
        int t = q + step;
        for (;; t += step) {
            const Piece w = st.board[t];
            if (w.isEdge()) break;
            st.effects[t] += ld;
            st.changedSquares |= SINGLE_SQUARE_SET[t];
            if (w.isEmpty()) continue;
            st.longSource[w.number()][d] = uint8_t(n);
            st.effectedPieces[si] |= pieceBit(w.number());
            st.effectedChanged[si] |= pieceBit(w.number());
            break;
        }
        st.longRayEnd[n - FIRST_LONG_PIECE][d / 2] = uint8_t(t);
    }
}

template <Side S>
void removePieceEffects(BoardState& st, int ptype, int q, int n) {
    constexpr int si = sideIndex(S);
    const bool isLong = isLongPtype(ptype);
    st.changedEffects |= pieceBit(n) | countBit(S) | (isLong ? 1ull << (n + 8) : 0);

    // A piece on a square the side no longer reaches leaves effectedPieces.
    auto loseTarget = [&](int t, Piece w) {
        st.effectedChanged[si] |= pieceBit(w.number());
        if (effectCount(st.effects[t], S) == 0) st.effectedPieces[si] &= ~pieceBit(w.number());
    };

    const SquareEffect sd = shortDelta(S, n);
    for (uint32_t dirs = shortDirections(ptype); dirs; dirs &= dirs - 1) {
        const int t = shortTarget<S>(q, std::countr_zero(dirs));
        const Piece w = st.board[t];
        if (w.isEdge()) continue;
        st.effects[t] -= sd;
        st.changedSquares |= SINGLE_SQUARE_SET[t];
        if (w.isPiece()) loseTarget(t, w);
    }
    if (!isLong) return;

    const SquareEffect ld = longDelta(S, n);
    for (uint32_t dirs = absoluteLongDirections<S>(ptype); dirs; dirs &= dirs - 1) {
        const int d = std::countr_zero(dirs);
        const int step = DIRECTION_OFFSETS[d];
        uint8_t& slot = st.longRayEnd[n - FIRST_LONG_PIECE][d / 2];
        const int end = slot;
        int t = q + step;
        for (int i = stepsBetween(q, end); i > 1; --i, t += step) {
            st.effects[t] -= ld;
            st.changedSquares |= SINGLE_SQUARE_SET[t];
        }
        slot = 0;
        const Piece w = st.board[end];
        if (!w.isPiece()) continue;
        st.effects[end] -= ld;
        st.changedSquares |= SINGLE_SQUARE_SET[end];
        st.longSource[w.number()][d] = NO_LONG_SOURCE;
        loseTarget(end, w);
    }
}

template void addPieceEffects<BLACK>(BoardState&, int, int, int);
template void addPieceEffects<WHITE>(BoardState&, int, int, int);
template void removePieceEffects<BLACK>(BoardState&, int, int, int);
template void removePieceEffects<WHITE>(BoardState&, int, int, int);

}  // namespace vek
