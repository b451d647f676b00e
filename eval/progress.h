// The game-progress estimate: how far the game has gone, from the pieces in
// hand, the threatened pieces, the control of the promotion ranks, the facing
// pawns and the forces round both kings, with the data about each king area
// that other features read. Set up from scratch for a state, followed move by
// move, and dumped.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "board/board_state.h"
#include "board/move.h"
#include "eval/evaluation.h"
#include "eval/progress_tables.h"

namespace vek {

// Every field of eval.progress from scratch; the state must have both kings.
void setUpProgress(OpenMidEndingEval& eval, const BoardState& state);

// After a move by M: every field as setUpProgress would give it for the new
// state. The object is the parent's copy, the state's previousState the
// parent's state.
template <Side M>
void updateProgress(OpenMidEndingEval& eval, const BoardState& state, Move move, const OpenMidEndingEval* parent);

// The diagnostic lines of the progress part.
std::ostream& dumpProgress(const OpenMidEndingEval& eval, std::ostream& os);

}  // namespace vek
