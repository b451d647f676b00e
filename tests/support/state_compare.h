// Field-by-field comparison of two board states.
#pragma once

#include <string>

#include "board/board_state.h"
#include "board/move.h"

namespace fixtures {

// Every field a rebuild derives, leaving out the change sets (they describe
// only the last move) and the ray ends of long pieces in hand.
void expectSameDerivedState(const vek::BoardState& actual, const vek::BoardState& rebuilt, const std::string& name);

// The change sets of the move that led from `before` to `after` cover every
// difference between the two.
void expectChangeSetsCover(const vek::BoardState& before, const vek::BoardState& after, vek::Move move,
                           const std::string& name);

}  // namespace fixtures
