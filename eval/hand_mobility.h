// Hand and mobility features: the pieces each side holds, and how far the
// rooks, bishops and lances can move. Not scored yet: every operation gives
// zero or keeps the value it is given.
#pragma once

#include <cstdint>

#include "board/board_state.h"
#include "board/move.h"
#include "eval/stage_values.h"

namespace vek {

// kingSafetyBytes: the exposed-king flags of BLACK's and WHITE's king.
StageValues handCombinationValue(const BoardState& state, const uint8_t kingSafetyBytes[2]);

void handPieceOrderValue(const BoardState& state, StageValuesPair& out);
template <Side M>
void updateHandPieceOrderValue(const BoardState& state, Move move, StageValuesPair& value);

StageValues handKingRankValue(const BoardState& state);
template <Side M>
StageValues updateHandKingRankValue(const BoardState& state, Move move, StageValues previous);

StageValues handKindsValue(const BoardState& state);

StageValues rookMobilityValue(const BoardState& state);
StageValues bishopMobilityValue(const BoardState& state);
StageValues lanceMobilityValue(const BoardState& state);

}  // namespace vek
