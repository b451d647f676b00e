// Checking moves, found backwards from the defender's king component by
// component (the square in front of it, knight squares, the other
// neighbours, rook and bishop lines, drops) rather than by generating and
// filtering. Both lists may hold a move twice; their order is fixed.
#pragma once

#include "board/board_state.h"
#include "movegen/scored_move.h"

namespace vek {

// Every checking move of the side to move against the king on the square,
// except pawn drops that would mate; the mate solver's move source.
MoveList generateChecks(const BoardState& st, int defenderKing, MoveList out);

// The quiet checks of the side to move: no capture, no promotion (those come
// with generateCaptures), drops included.
ScoredMove* generateQuietChecks(const BoardState& st, ScoredMove* first);

}  // namespace vek
