#include "board/effect_update.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <utility>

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

// Lays piece n's ray from `from` (excluded) in direction d over the empty
// squares up to the first piece or edge cell, which becomes the ray's end.
inline void projectRay(BoardState& st, Side owner, int n, int from, int step, int d) {
    const int si = sideIndex(owner);
    const SquareEffect ld = longDelta(owner, n);
    int t = from + step;
    for (; st.board[t].isEmpty(); t += step) {
        st.effects[t] += ld;
        st.changedSquares |= SINGLE_SQUARE_SET[t];
    }
    st.longRayEnd[n - FIRST_LONG_PIECE][d / 2] = uint8_t(t);
    const Piece w = st.board[t];
    if (!w.isPiece()) return;
    st.effects[t] += ld;
    st.changedSquares |= SINGLE_SQUARE_SET[t];
    st.longSource[w.number()][d] = uint8_t(n);
    st.effectedPieces[si] |= pieceBit(w.number());
    st.effectedChanged[si] |= pieceBit(w.number());
}

// Takes piece n's ray off the squares after `from` up to its stored end; the
// piece at the end, if any, loses it too (an edge cell has no record).
inline void withdrawRay(BoardState& st, Side owner, int n, int from, int step, int d) {
    const int si = sideIndex(owner);
    const SquareEffect ld = longDelta(owner, n);
    const int end = st.longRayEnd[n - FIRST_LONG_PIECE][d / 2];
    int t = from + step;
    for (int i = stepsBetween(from, end); i > 1; --i, t += step) {
        st.effects[t] -= ld;
        st.changedSquares |= SINGLE_SQUARE_SET[t];
    }
    const Piece w = st.board[end];
    if (!w.isPiece()) return;
    st.effects[end] -= ld;
    st.changedSquares |= SINGLE_SQUARE_SET[end];
    st.longSource[w.number()][d] = NO_LONG_SOURCE;
    st.effectedChanged[si] |= pieceBit(w.number());
    if (effectCount(st.effects[end], owner) == 0) st.effectedPieces[si] &= ~pieceBit(w.number());
}

// The unit step and direction code of the ray from a long piece to a square it reaches.
inline std::pair<int, int> rayTowards(int from, int to) {
    const int i = differenceIndex(from, to);
    return {UNIT_STEP_BY_DIFFERENCE[i], DIRECTION_BY_DIFFERENCE[i]};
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
    for (uint32_t dirs = absoluteLongDirections<S>(ptype); dirs; dirs &= dirs - 1) {
        const int d = std::countr_zero(dirs);
        projectRay(st, S, n, q, DIRECTION_OFFSETS[d], d);
    }
}

template <Side S>
void removePieceEffects(BoardState& st, int ptype, int q, int n) {
    constexpr int si = sideIndex(S);
    const bool isLong = isLongPtype(ptype);
    st.changedEffects |= pieceBit(n) | countBit(S) | (isLong ? 1ull << (n + 8) : 0);

    const SquareEffect sd = shortDelta(S, n);
    for (uint32_t dirs = shortDirections(ptype); dirs; dirs &= dirs - 1) {
        const int t = shortTarget<S>(q, std::countr_zero(dirs));
        const Piece w = st.board[t];
        if (w.isEdge()) continue;
        st.effects[t] -= sd;
        st.changedSquares |= SINGLE_SQUARE_SET[t];
        if (!w.isPiece()) continue;
        // A piece on a square the side no longer reaches leaves effectedPieces.
        st.effectedChanged[si] |= pieceBit(w.number());
        if (effectCount(st.effects[t], S) == 0) st.effectedPieces[si] &= ~pieceBit(w.number());
    }
    if (!isLong) return;
    for (uint32_t dirs = absoluteLongDirections<S>(ptype); dirs; dirs &= dirs - 1) {
        const int d = std::countr_zero(dirs);
        withdrawRay(st, S, n, q, DIRECTION_OFFSETS[d], d);
        st.longRayEnd[n - FIRST_LONG_PIECE][d / 2] = 0;
    }
}

void cutLongEffects(BoardState& st, int q, int arriving) {
    st.changedEffects |= st.effects[q];
    forEachPiece(effectLongPieces(st.effects[q]), [&](int l) {
        const Piece slider = st.pieces[l];
        const auto [step, d] = rayTowards(slider.square(), q);
        withdrawRay(st, slider.owner(), l, q, step, d);
        st.longRayEnd[l - FIRST_LONG_PIECE][d / 2] = uint8_t(q);
        st.longSource[arriving][d] = uint8_t(l);
    });
}

void extendLongEffects(BoardState& st, int q, int /*leaving*/) {
    st.changedEffects |= st.effects[q];
    forEachPiece(effectLongPieces(st.effects[q]), [&](int l) {
        const Piece slider = st.pieces[l];
        const auto [step, d] = rayTowards(slider.square(), q);
        projectRay(st, slider.owner(), l, q, step, d);
    });
}

template void addPieceEffects<BLACK>(BoardState&, int, int, int);
template void addPieceEffects<WHITE>(BoardState&, int, int, int);
template void removePieceEffects<BLACK>(BoardState&, int, int, int);
template void removePieceEffects<WHITE>(BoardState&, int, int, int);

}  // namespace vek
