// Drop fork feature: a bishop or rook in hand that one drop would aim at two
// loose opponent pieces, by the piece in hand and the kinds of the targets.
#pragma once

#include "board/board_state.h"
#include "eval/stage_values.h"

namespace vek {

StageValuesPair dropForkValue(const BoardState& state);

}  // namespace vek
