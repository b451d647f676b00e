// Silver-drop forks and the edge formation. Not scored yet: both are zero.
#pragma once

#include "board/board_state.h"
#include "eval/stage_values.h"

namespace vek {

StageValuesPair& silverForkValue(StageValuesPair& result, const BoardState& state);
StageValues& edgeFormationValue(StageValues& result, const BoardState& state);

}  // namespace vek
