// Pawn files around the kings: every file without a side's pawn against each
// king, and every file by which sides have a pawn on it and its distance from
// each king.
#pragma once

#include "board/board_state.h"
#include "board/move.h"
#include "eval/stage_values.h"

namespace vek {

StageValues pawnFileValue(const BoardState& state);
template <Side M>
StageValues updatePawnFileValue(const BoardState& state, Move move, StageValues old);

}  // namespace vek
