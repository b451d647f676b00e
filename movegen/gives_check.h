// Whether a move gives check, read from the board before the move.
#pragma once

#include "board/board_state.h"
#include "board/move.h"

namespace vek {

// The move of the side to move checks the opponent's king, directly or by
// uncovering one of the mover's sliders.
bool isCheckingMove(const BoardState& st, Move move);

}  // namespace vek
