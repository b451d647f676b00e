// The mate-in-one finder. It neither generates nor makes moves: it reads the
// defender's neighbourhood word, the effect records and the start-up tables,
// and looks for three shapes only: a board move onto a square next to the
// king, a knight check when the king has no escape, and a drop next to the
// king. Any mate it reports is a mate; mates of other shapes (long-range or
// discovered checks, drops at a distance) are not found.
//
// The attacker is the side to move, which must not be in check.
#pragma once

#include "board/board_state.h"
#include "board/move.h"

namespace vek {

// Writes a mating move of the side to move to out and returns true, or
// returns false.
bool findMateInOne(const BoardState& st, Move& out);

}  // namespace vek
