// King escape feature: which neighbour squares each king could step to. Not
// scored yet: the value is zero and the update keeps it.
#pragma once

#include "board/board_state.h"
#include "eval/stage_values.h"

namespace vek {

// The king of the side from scratch (BLACK's added, WHITE's subtracted).
void kingEscapeValue(StageValues& result, Side side, const BoardState& state);

// values[-side]: recomputed for a king only when the move touched its
// neighbourhood.
void updateKingEscapeValue(const BoardState& state, StageValues values[2]);

}  // namespace vek
