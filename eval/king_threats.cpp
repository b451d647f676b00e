#include "eval/king_threats.h"

namespace vek {

StageValuesPair knightForkTable[512];

void setUpKnightForkTable(const Weights& weights) { setUpKindPairTable(weights, knightForkTable); }

StageValuesPair knightForkValue(const BoardState&, SquareSet sets[2]) {
    sets[0] = sets[1] = NOT_COMPUTED_SQUARE_SET;
    return {};
}

template <Side M>
StageValuesPair updateKnightForkValue(const BoardState&, Move, SquareSet[2]) {
    return {};
}

StageValues knightCheckValue(const BoardState&) { return {}; }

template <Side S>
int kingExposedFlag(const BoardState&) {
    return 0;
}

template <Side S>
StageValues exposedPieceValue(const BoardState&) {
    return {};
}

template <Side K>
StageValues discoveredAttackValue(const BoardState&) {
    return {};
}

template <Side S>
StageValues promotedPieceValue(const BoardState&, PieceSet) {
    return {};
}

StageValues promotedMinorPiecesValue(const BoardState& state) {
    // Horses and dragons have features of their own.
    const PieceSet promotedMinors = state.promoted & ~(PTYPE_PIECE_MASK[BISHOP] | PTYPE_PIECE_MASK[ROOK]);
    if (!promotedMinors) return {};
    return promotedPieceValue<BLACK>(state, promotedMinors) + promotedPieceValue<WHITE>(state, promotedMinors);
}

StageValues updatePromotedPieceValue(const BoardState&, Move, StageValues old) { return old; }

int32_t campFormationValue(const BoardState&) { return 0; }

template <Side S>
int32_t advancedKingValue(const BoardState&) {
    return 0;
}

#define VEK_INSTANTIATE(S)                                                                  \
    template StageValuesPair updateKnightForkValue<S>(const BoardState&, Move, SquareSet[2]); \
    template int kingExposedFlag<S>(const BoardState&);                                     \
    template StageValues exposedPieceValue<S>(const BoardState&);                           \
    template StageValues discoveredAttackValue<S>(const BoardState&);                       \
    template StageValues promotedPieceValue<S>(const BoardState&, PieceSet);                \
    template int32_t advancedKingValue<S>(const BoardState&);
VEK_INSTANTIATE(BLACK)
VEK_INSTANTIATE(WHITE)
#undef VEK_INSTANTIATE

}  // namespace vek
