// The static value of a search position from the side to move's view.
#pragma once

#include "eval/evaluation.h"
#include "search/search_position.h"

namespace vek {

// Computes the evaluation only when its cached value is stale; the value is
// in hundredths of the evaluation's units. The margin is always 0.
inline int searchEval(SearchPosition& position, int& margin) {
    margin = 0;
    OpenMidEndingEval& eval = position.evaluation();
    if (eval.cachedValue == EVAL_NOT_COMPUTED) eval.cachedValue = evaluationValue(eval) & ~1;
    const int value = eval.cachedValue / 100;
    return position.sideToMove() == BLACK ? value : -value;
}

}  // namespace vek
