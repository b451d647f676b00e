// Edge formation: one fixed formation of five own pieces on the first three
// files while the own king stands on the other half of the board.
#pragma once

#include "board/board_state.h"
#include "eval/stage_values.h"

namespace vek {

// Its weight, a member of the evaluation's tables object.
struct EdgeFormationTables {
    // Filled straight from its eval.bin block.
    StageValues edgeFormationWeight;
};

StageValues edgeFormationValue(const BoardState& state);

}  // namespace vek
