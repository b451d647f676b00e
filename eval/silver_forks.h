// Silver-drop forks: a silver in hand that one drop would aim at an opponent
// rook or gold in the opponent's camp together with a second one.
#pragma once

#include "board/board_state.h"
#include "eval/stage_values.h"

namespace vek {

// Its table, a member of the evaluation's tables object.
struct SilverForkTables {
    // Five pairs, filled straight from their eval.bin block: pair i is entries 2i
    // (the dropping side to move) and 2i + 1 (the targets' owner to move), both
    // from the targets' owner's view. Pair 0 rook and rook, 1 rook and defended
    // gold, 2 rook and undefended gold, 3 and 4 the gold patterns.
    StageValues silverForkTable[10];
};

StageValuesPair silverForkValue(const BoardState& state);

}  // namespace vek
