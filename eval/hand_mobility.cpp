#include "eval/hand_mobility.h"

namespace vek {

StageValues handCombinationValue(const BoardState&, const uint8_t[2]) { return {}; }

StageValuesPair handPieceOrderValue(const BoardState&) { return {}; }

template <Side M>
StageValuesPair updateHandPieceOrderValue(const BoardState&, Move, StageValuesPair old) {
    return old;
}

StageValues handKingRankValue(const BoardState&) { return {}; }

template <Side M>
StageValues updateHandKingRankValue(const BoardState&, Move, StageValues old) {
    return old;
}

StageValues handKindsValue(const BoardState&) { return {}; }

StageValues rookMobilityValue(const BoardState&) { return {}; }
StageValues bishopMobilityValue(const BoardState&) { return {}; }
StageValues lanceMobilityValue(const BoardState&) { return {}; }

template StageValuesPair updateHandPieceOrderValue<BLACK>(const BoardState&, Move, StageValuesPair);
template StageValuesPair updateHandPieceOrderValue<WHITE>(const BoardState&, Move, StageValuesPair);
template StageValues updateHandKingRankValue<BLACK>(const BoardState&, Move, StageValues);
template StageValues updateHandKingRankValue<WHITE>(const BoardState&, Move, StageValues);

}  // namespace vek
