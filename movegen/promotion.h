// Promotion zones, the promotion class of a square and the promotion policy
// shared by every generator: pawns, bishops and rooks always promote when they
// can, lances and knights keep the plain move only onto the third rank,
// silvers keep both.
#pragma once

#include "board/tables.h"
#include "board/types.h"

namespace vek {

// Relative rank 1..9 of a square (1 = the opponent's back rank).
template <Side S>
constexpr int relativeRankOf(int square) {
    return S == BLACK ? (square & 15) - 1 : ((172 - square) & 15) - 1;
}

template <Side S>
constexpr bool inPromotionZone(int square) {
    return relativeRankOf<S>(square) <= 3;
}

// 1 for the kinds whose plain move is never generated when promotion is possible.
inline constexpr uint8_t PROMOTE_ONLY_PTYPE[16] = {0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1};

// 0: no move from the square can promote; 1: only moves entering the zone can;
// 2: every move may; 3: every move must.
int promotionClass(Side side, int basicKind, int square);

// The offset of a direction travelled by a piece of the side (negated for WHITE).
template <Side S>
constexpr int sideOffset(int d) {
    return S == BLACK ? DIRECTION_OFFSETS[d] : -DIRECTION_OFFSETS[d];
}

// Line class of a square difference: a direction and its opposite share one;
// 8 for a difference that is not a line.
inline int lineClass(int from, int to) { return DIRECTION_BY_DIFFERENCE[differenceIndex(from, to)] & 0xb; }

}  // namespace vek
