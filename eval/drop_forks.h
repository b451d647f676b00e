// Drop fork feature: a bishop or rook in hand that one drop would aim at two
// loose opponent pieces. Not scored yet: the pair is zero.
#pragma once

#include "board/board_state.h"
#include "eval/stage_values.h"

namespace vek {

StageValuesPair& dropForkValue(StageValuesPair& result, const BoardState& state);

}  // namespace vek
