// The evaluation after a move: the parent's object, copied byte for byte,
// brought up to date feature by feature in a fixed order.
#pragma once

#include "board/board_state.h"
#include "board/move.h"
#include "eval/evaluation.h"

namespace vek {

// For a move by M. The object must be an exact copy of the parent's object,
// with progressLink pointing at the parent and sideToMove already flipped;
// the state is the parent's state after makeMove, its previousState pointing
// at the parent's state. Afterwards every cached part describes the new
// state and cachedValue is EVAL_NOT_COMPUTED.
template <Side M>
void updateEvalAfterMove(OpenMidEndingEval& eval, const BoardState& state, Move move);

// The form of the move's mover.
inline void updateEvalAfterMove(OpenMidEndingEval& eval, const BoardState& state, Move move) {
    if (move.side() == BLACK)
        updateEvalAfterMove<BLACK>(eval, state, move);
    else
        updateEvalAfterMove<WHITE>(eval, state, move);
}

}  // namespace vek
