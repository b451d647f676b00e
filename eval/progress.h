// The game-progress estimate: set up from scratch for a state, followed move
// by move, and dumped. Not estimated yet: the set-up leaves every field zero
// and the update keeps them.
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
