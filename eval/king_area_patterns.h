// King-area attack and safety patterns, read column by column from the row
// masks that the progress estimate keeps for each king area.
#pragma once

#include <cstdint>

#include "board/board_state.h"
#include "eval/stage_values.h"

namespace vek {

// The attacked squares of eight pairs of area columns round S's king; S's own view.
template <Side S>
StageValues kingAreaAttackPatternValue(const BoardState& state, const uint8_t attackedRows[8]);

// The squares of four pairs of area columns free for each king; BLACK's view.
StageValues kingAreaSafePatternValue(const BoardState& state, const uint8_t blackSafeRows[8],
                                     const uint8_t whiteSafeRows[8]);

}  // namespace vek
