// The game-progress estimate: how far the game has gone, from the pieces in
// hand, the forces round both kings and the facing pawns, with the data about
// each king area that other features read. Set up from scratch for a state,
// followed move by move, and dumped.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "board/board_state.h"
#include "board/move.h"
#include "eval/evaluation.h"

namespace vek {

// The scale of the blend (progress.txt's last value after its adjustment).
extern int32_t progressMax;

// Every field of eval.progress from scratch.
void setUpProgress(OpenMidEndingEval& eval, const BoardState& state);

// After a move by M: every field as setUpProgress would give it for the new
// state, reading the parent object's progress.
template <Side M>
void updateProgress(OpenMidEndingEval& eval, const BoardState& state, Move move, const OpenMidEndingEval* parent);

// The diagnostic lines of the progress part.
std::ostream& dumpProgress(const OpenMidEndingEval& eval, std::ostream& os);

}  // namespace vek
