// The colour mirror: the board turned by half a turn, every owner swapped and
// the other side to move. Rules that treat the sides alike must give mirrored
// answers.
#pragma once

#include "board/board_state.h"
#include "board/move.h"

namespace fixtures {

// Pieces are placed in piece-number order, so a position whose numbers of
// each kind are the lowest ones (as from text or a game) keeps its numbers.
vek::BoardState colourMirror(const vek::BoardState& st);

// The same move in the mirrored position.
vek::Move mirroredMove(vek::Move move);

}  // namespace fixtures
