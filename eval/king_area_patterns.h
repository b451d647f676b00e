// King-area attack and safety patterns, read from the row masks of the
// progress estimate. Not scored yet: both are zero.
#pragma once

#include <cstdint>

#include "board/board_state.h"
#include "eval/stage_values.h"

namespace vek {

// attackedRows: S's five attacked-row bytes.
template <Side S>
StageValues& kingAreaAttackPatternValue(StageValues& result, const BoardState& state, const uint8_t* attackedRows);

StageValues& kingAreaSafePatternValue(StageValues& result, const BoardState& state, const uint8_t* blackSafeRows,
                                      const uint8_t* whiteSafeRows);

}  // namespace vek
