// King-area attack and safety patterns, read column by column from the row
// masks that the progress estimate keeps for each king area.
#pragma once

#include <cstdint>

#include "board/board_state.h"
#include "eval/stage_values.h"

namespace vek {

// Which squares of eight pairs of area columns round S's king the opponent
// attacks or lie off the board, by the king's file and rank; S's own view
// (attackedRows: S's attacked-row bytes).
template <Side S>
StageValues kingAreaAttackPatternValue(const BoardState& state, const uint8_t attackedRows[8]);

// Which squares of the four pairs of adjacent area columns are free for each
// king, alone, by the king's file and by its rank; BLACK's view.
StageValues kingAreaSafePatternValue(const BoardState& state, const uint8_t blackSafeRows[8],
                                     const uint8_t whiteSafeRows[8]);

}  // namespace vek
