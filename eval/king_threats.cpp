#include "eval/king_threats.h"

#include "eval/evaluation.h"

namespace vek {

StageValuesPair knightForkValue(const BoardState&, SquareSet sets[2]) {
    sets[0] = sets[1] = NOT_COMPUTED_SQUARE_SET;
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
void promotedPieceValue(const BoardState&, PieceSet, StageValues&) {}

StageValues updatePromotedPieceValue(const BoardState&, Move, StageValues oldValue) { return oldValue; }

int32_t campFormationValue(const BoardState&) { return 0; }

template <Side S>
int32_t advancedKingValue(const BoardState&) {
    return 0;
}

#define VEK_INSTANTIATE(S)                                                               \
    template int kingExposedFlag<S>(const BoardState&);                                  \
    template StageValues exposedPieceValue<S>(const BoardState&);                        \
    template StageValues discoveredAttackValue<S>(const BoardState&);                    \
    template void promotedPieceValue<S>(const BoardState&, PieceSet, StageValues&);      \
    template int32_t advancedKingValue<S>(const BoardState&);
VEK_INSTANTIATE(BLACK)
VEK_INSTANTIATE(WHITE)
#undef VEK_INSTANTIATE

}  // namespace vek
