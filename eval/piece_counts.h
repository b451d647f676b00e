// Piece-count and kind-presence features: how many pieces of each kind each
// side has, judged against each king, and which kinds are in play. Not
// scored yet: every result is zero.
#pragma once

#include <cstdint>

#include "board/board_state.h"
#include "eval/stage_values.h"

namespace vek {

// The terms judged against K's king.
void pieceCountKingValue(Side king, const BoardState& state, const int32_t pieceCounts[32],
                         const int32_t boardPieceCounts[32], StageValues& result);
// Against BLACK's king, against WHITE's king, and the count adjustments.
void pieceCountValue(const BoardState& state, const int32_t pieceCounts[32], const int32_t boardPieceCounts[32],
                     StageValues& blackKingView, StageValues& whiteKingView, StageValues& adjustments);

StageValues& kindPresenceValue(StageValues& result, uint32_t pieceKindMask);

}  // namespace vek
