#include "eval/major_pieces.h"

namespace vek {

StageValues rookFileValue(const BoardState&) { return {}; }
StageValues rookTargetValue(const BoardState&) { return {}; }
StageValues bishopFrontValue(const BoardState&) { return {}; }
StageValues bishopKingDiagonalValue(const BoardState&) { return {}; }
StageValues bishopsFacingValue(const BoardState&) { return {}; }
StageValues rookPairRankValue(const BoardState&) { return {}; }
StageValues rooksFacingValue(const BoardState&) { return {}; }
StageValues rookSilverKnightValue(const BoardState&) { return {}; }
StageValues bishopSilverKnightValue(const BoardState&) { return {}; }
StageValues rookReachValue(const BoardState&) { return {}; }
StageValues bishopReachValue(const BoardState&) { return {}; }

void rookBishopForkValue(Side, const BoardState&, Piece, StageValues&) {}

template <Side K>
StageValues kingRookBishopValue(const BoardState&) {
    return {};
}

template StageValues kingRookBishopValue<BLACK>(const BoardState&);
template StageValues kingRookBishopValue<WHITE>(const BoardState&);

}  // namespace vek
