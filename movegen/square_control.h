// Whether a side may take on a square: a piece reaches it without leaving a
// pin, or the king reaches it and the opponent does not.
#pragma once

#include "board/board_state.h"

namespace vek {

bool controlsSquare(const BoardState& st, Side side, int square);

}  // namespace vek
