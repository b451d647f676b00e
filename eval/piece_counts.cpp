#include "eval/piece_counts.h"

namespace vek {

void pieceCountKingValue(Side, const BoardState&, const int32_t[32], const int32_t[32], StageValues& result) {
    result = {};
}

void pieceCountValue(const BoardState&, const int32_t[32], const int32_t[32], StageValues& blackKingView,
                     StageValues& whiteKingView, StageValues& adjustments) {
    blackKingView = whiteKingView = adjustments = {};
}

StageValues& kindPresenceValue(StageValues& result, uint32_t) { return result = {}; }

}  // namespace vek
