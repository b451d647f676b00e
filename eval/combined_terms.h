// The terms of the combined entry (26) that both the full build and the
// update after a move sum afresh from the position.
#pragma once

#include "board/board_state.h"
#include "eval/base_features.h"
#include "eval/evaluation.h"

namespace vek {

// Defence force, the two king-escape entries, pawn shortage, non-pawn hand
// totals, pinned defended pieces, the kings' reach, mobility and guards.
StageValues recomputedCombinedTerms(const BoardState& st, const OpenMidEndingEval& e, const KingForceCounts& counts);

}  // namespace vek
