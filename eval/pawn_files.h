// Pawn files around the kings. Not scored yet: the value is zero.
#pragma once

#include "board/board_state.h"
#include "eval/stage_values.h"

namespace vek {

StageValues& pawnFileValue(StageValues& result, const BoardState& state);

}  // namespace vek
