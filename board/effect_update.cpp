#include "board/effect_update.h"

#include <bit>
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
    const uint32_t own = (PTYPE_DIRECTION_MASK[ptype] & LONG_DIRECTION_BITS) >> LONG_UL;
    return S == BLACK ? own : ((own << 4) | (own >> 4)) & 0xff;
}

// One effect of a piece of the owner added to (Sign +1) or taken off (-1)
// the record of the cell, which must not be an edge cell.
template <int Sign>
inline void shiftEffect(BoardState& st, int t, SquareEffect delta) {
    if constexpr (Sign > 0)
        st.effects[t] += delta;
    else
        st.effects[t] -= delta;
    st.changedSquares |= SINGLE_SQUARE_SET[t];
}

// The piece standing on a cell whose record the owner's effect just entered
// or left: it is (still) in effectedPieces[owner] exactly while reached.
template <int Sign>
inline void settleTarget(BoardState& st, Side owner, int t, Piece w) {
    const int si = sideIndex(owner);
    const PieceSet bit = pieceBit(w.number());
    st.effectedChanged[si] |= bit;
    if constexpr (Sign > 0)
        st.effectedPieces[si] |= bit;
    else if (effectCount(st.effects[t], owner) == 0)
        st.effectedPieces[si] &= ~bit;
}

// Adds (Sign +1) or takes off (-1) piece n's ray after `from` in absolute
// direction d. Laying it runs over the empty squares up to the first piece or
// edge cell, which becomes the ray's end; taking it off runs up to the stored
// end. A piece at the end gains or loses the effect too (an edge cell has no
// record), and its longSource entry follows.
template <int Sign>
inline void shiftRay(BoardState& st, Side owner, int n, int from, int step, int d) {
    const SquareEffect ld = longDelta(owner, n);
    int t = from + step;
    int end;
    if constexpr (Sign > 0) {
        for (; st.board[t].isEmpty(); t += step) shiftEffect<Sign>(st, t, ld);
        end = t;
        st.rayEnd(n, d) = uint8_t(end);
    } else {
        end = st.rayEnd(n, d);
        for (int i = squareDistance(from, end); i > 1; --i, t += step) shiftEffect<Sign>(st, t, ld);
    }
    const Piece w = st.board[end];
    if (!w.isPiece()) return;
    shiftEffect<Sign>(st, end, ld);
    st.longSource[w.number()][d] = Sign > 0 ? uint8_t(n) : NO_LONG_SOURCE;
    settleTarget<Sign>(st, owner, end, w);
}

// The unit step and direction code of the ray from a long piece to a square it reaches.
inline std::pair<int, int> rayTowards(int from, int to) {
    const int i = differenceIndex(from, to);
    return {UNIT_STEP_BY_DIFFERENCE[i], DIRECTION_BY_DIFFERENCE[i]};
}

// All effects of piece n of side S and the kind on square q, added (Sign +1)
// or taken off (-1).
template <Side S, int Sign>
void shiftPieceEffects(BoardState& st, int ptype, int q, int n) {
    const bool isLong = isLongPtype(ptype);
    st.changedEffects |= pieceBit(n) | countBit(S) | (isLong ? longEffectBit(n) : 0);

    const SquareEffect sd = shortDelta(S, n);
    for (uint32_t dirs = shortDirections(ptype); dirs; dirs &= dirs - 1) {
        const int t = q + sideOffset(S, std::countr_zero(dirs));
        const Piece w = st.board[t];
        if (w.isEdge()) continue;
        shiftEffect<Sign>(st, t, sd);
        if (w.isPiece()) settleTarget<Sign>(st, S, t, w);
    }
    if (!isLong) return;
    for (uint32_t dirs = absoluteLongDirections<S>(ptype); dirs; dirs &= dirs - 1) {
        const int d = std::countr_zero(dirs);
        shiftRay<Sign>(st, S, n, q, DIRECTION_OFFSETS[d], d);
        if constexpr (Sign < 0) st.rayEnd(n, d) = 0;
    }
}

}  // namespace

template <Side S>
void addPieceEffects(BoardState& st, int ptype, int q, int n) {
    shiftPieceEffects<S, +1>(st, ptype, q, n);
}

template <Side S>
void removePieceEffects(BoardState& st, int ptype, int q, int n) {
    shiftPieceEffects<S, -1>(st, ptype, q, n);
}

void cutLongEffects(BoardState& st, int q, int arriving) {
    st.changedEffects |= st.effects[q];
    forEachPiece(effectLongPieces(st.effects[q]), [&](int l) {
        const Piece slider = st.pieces[l];
        const auto [step, d] = rayTowards(slider.square(), q);
        shiftRay<-1>(st, slider.owner(), l, q, step, d);
        st.rayEnd(l, d) = uint8_t(q);
        st.longSource[arriving][d] = uint8_t(l);
    });
}

void extendLongEffects(BoardState& st, int q, int /*leaving*/) {
    st.changedEffects |= st.effects[q];
    forEachPiece(effectLongPieces(st.effects[q]), [&](int l) {
        const Piece slider = st.pieces[l];
        const auto [step, d] = rayTowards(slider.square(), q);
        shiftRay<+1>(st, slider.owner(), l, q, step, d);
    });
}

template void addPieceEffects<BLACK>(BoardState&, int, int, int);
template void addPieceEffects<WHITE>(BoardState&, int, int, int);
template void removePieceEffects<BLACK>(BoardState&, int, int, int);
template void removePieceEffects<WHITE>(BoardState&, int, int, int);

}  // namespace vek
