// Silver-drop forks: a silver in hand that one drop would aim at an opponent
// rook or gold in the opponent's camp together with a second one.
#pragma once

#include "board/board_state.h"
#include "eval/stage_values.h"

namespace vek {

StageValuesPair silverForkValue(const BoardState& state);

}  // namespace vek
