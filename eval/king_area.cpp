#include "eval/king_area.h"

namespace vek {

template <Side S>
StageValues kingAreaEffectValue(const BoardState&) {
    return {};
}

template <Side S>
StageValues updateKingAreaEffectValue(const BoardState&, StageValues old) {
    return old;
}

template <Side S>
StageValues kingAdjacentPairValue(const BoardState&) {
    return {};
}

StageValues updateKingAdjacentPairValue(const BoardState&, Move, StageValues old) { return old; }

template <Side S>
StageValues kingReachValue(const BoardState&) {
    return {};
}

template <Side S>
StageValues kingMobilityValue(const BoardState&) {
    return {};
}

template <Side S>
StageValues kingAttackersValue(const BoardState&, PieceSet) {
    return {};
}

template <Side S>
StageValues kingAreaBalanceValue(const BoardState&, PieceSet) {
    return {};
}

template <Side S>
StageValues kingGuardValue(const BoardState&, const int32_t[3]) {
    return {};
}

#define VEK_INSTANTIATE(S)                                                           \
    template StageValues kingAreaEffectValue<S>(const BoardState&);                  \
    template StageValues updateKingAreaEffectValue<S>(const BoardState&, StageValues); \
    template StageValues kingAdjacentPairValue<S>(const BoardState&);                \
    template StageValues kingReachValue<S>(const BoardState&);                       \
    template StageValues kingMobilityValue<S>(const BoardState&);                    \
    template StageValues kingAttackersValue<S>(const BoardState&, PieceSet);         \
    template StageValues kingAreaBalanceValue<S>(const BoardState&, PieceSet);       \
    template StageValues kingGuardValue<S>(const BoardState&, const int32_t[3]);
VEK_INSTANTIATE(BLACK)
VEK_INSTANTIATE(WHITE)
#undef VEK_INSTANTIATE

}  // namespace vek
