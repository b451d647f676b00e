// Updates after a move of the piece-against-king accumulators, the pawn-file
// value and the knight-fork value with its fork-square sets. Those features
// are not scored yet: the updates keep their values and sets.
#pragma once

#include "board/board_state.h"
#include "board/move.h"
#include "eval/stage_values.h"

namespace vek {

// accumulators[-side of the king]: entries 18 and 19.
template <Side M>
void updatePieceKingValue(const BoardState& state, Move move, StageValues accumulators[2]);

template <Side M>
StageValues updatePawnFileValue(const BoardState& state, Move move, StageValues oldValue);

// The knight-fork pair; brings the two fork-square sets up to date.
template <Side M>
StageValuesPair updateKnightForkValue(const BoardState& state, Move move, SquareSet sets[2]);

}  // namespace vek
