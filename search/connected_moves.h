// Whether the opponent's threat (its best reply to a null move) follows from
// its previous move, so that a reduced node failing low against that threat
// is worth searching to full depth.
#pragma once

#include "board/board_state.h"
#include "board/move.h"

namespace vek {

// `previous` led to the board; `threat` is a move of the same side, which is
// not to move on it.
bool isConnectedThreat(const BoardState& st, Move previous, Move threat);

}  // namespace vek
