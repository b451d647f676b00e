#include "eval/pawn_features.h"

namespace vek {

StageValues pawnBlockedValue(const BoardState&) { return {}; }

template <Side M>
StageValues updatePawnBlockedValue(const BoardState&, Move, StageValues old) {
    return old;
}

StageValues knightBlockedValue(const BoardState&) { return {}; }

StageValues pieceFileValue(const BoardState&) { return {}; }

template <Side M>
StageValues updatePieceFileValue(const BoardState&, Move, StageValues old) {
    return old;
}

StageValues pawnFrontValue(const BoardState&) { return {}; }

template <Side M>
StageValues updatePawnFrontValue(const BoardState&, Move, StageValues old) {
    return old;
}

StageValues knightPawnThreatValue(const BoardState&) { return {}; }

StageValues ownPawnFileValue(const BoardState&) { return {}; }

template <Side M>
StageValues updateOwnPawnFileValue(const BoardState&, Move, StageValues old) {
    return old;
}

#define VEK_INSTANTIATE(S)                                                              \
    template StageValues updatePawnBlockedValue<S>(const BoardState&, Move, StageValues); \
    template StageValues updatePieceFileValue<S>(const BoardState&, Move, StageValues);   \
    template StageValues updatePawnFrontValue<S>(const BoardState&, Move, StageValues);   \
    template StageValues updateOwnPawnFileValue<S>(const BoardState&, Move, StageValues);
VEK_INSTANTIATE(BLACK)
VEK_INSTANTIATE(WHITE)
#undef VEK_INSTANTIATE

}  // namespace vek
