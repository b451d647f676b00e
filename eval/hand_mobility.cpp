#include "eval/hand_mobility.h"

namespace vek {

StageValues handCombinationValue(const BoardState&, const uint8_t[2]) { return {}; }

void handPieceOrderValue(const BoardState&, StageValuesPair& out) { out = {}; }

template <Side M>
void updateHandPieceOrderValue(const BoardState&, Move, StageValuesPair&) {}

StageValues handKingRankValue(const BoardState&) { return {}; }

template <Side M>
StageValues updateHandKingRankValue(const BoardState&, Move, StageValues previous) {
    return previous;
}

StageValues handKindsValue(const BoardState&) { return {}; }

StageValues rookMobilityValue(const BoardState&) { return {}; }
StageValues bishopMobilityValue(const BoardState&) { return {}; }
StageValues lanceMobilityValue(const BoardState&) { return {}; }

template void updateHandPieceOrderValue<BLACK>(const BoardState&, Move, StageValuesPair&);
template void updateHandPieceOrderValue<WHITE>(const BoardState&, Move, StageValuesPair&);
template StageValues updateHandKingRankValue<BLACK>(const BoardState&, Move, StageValues);
template StageValues updateHandKingRankValue<WHITE>(const BoardState&, Move, StageValues);

}  // namespace vek
