// King escape feature: which neighbour squares each king could step to, by
// the side that is shut, the king's rank and file, and a corner king's empty
// neighbours. BLACK's king adds, WHITE's subtracts.
#pragma once

#include "board/board_state.h"
#include "eval/stage_values.h"

namespace vek {

template <Side S>
StageValues kingEscapeValue(const BoardState& state);
// Recomputed only when the move touched the neighbourhood of S's king.
template <Side S>
StageValues updateKingEscapeValue(const BoardState& state, StageValues old);

}  // namespace vek
