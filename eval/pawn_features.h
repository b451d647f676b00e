// Pawn, knight and file features. Not scored yet: each gives zero.
#pragma once

#include "board/board_state.h"
#include "eval/stage_values.h"

namespace vek {

StageValues& pawnBlockedValue(StageValues& result, const BoardState& state);
StageValues& knightBlockedValue(StageValues& result, const BoardState& state);
StageValues& pieceFileValue(StageValues& result, const BoardState& state);
StageValues& pawnFrontValue(StageValues& result, const BoardState& state);
StageValues& knightPawnThreatValue(StageValues& result, const BoardState& state);
StageValues& ownPawnFileValue(StageValues& result, const BoardState& state);

}  // namespace vek
