// The self-check of a board state: the plain position's own agreement (cells
// against piece words and hands) and every derived field against a rebuild.
// Builds with assertions run it in their tests after moves.
#pragma once

#include "board/board_state.h"

namespace vek {

// The name of the first field that disagrees, or nullptr when none does. The
// change sets are left out (they describe only the last move), and so are the
// ray ends of long pieces in hand.
const char* staleDerivedField(const BoardState& state);

}  // namespace vek
