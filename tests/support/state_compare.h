// Field-by-field comparison of two board states.
#pragma once

#include <string>

#include "board/board_state.h"
#include "board/move.h"

namespace fixtures {

// Every field a rebuild derives, leaving out the change sets (they describe
// only the last move) and the ray ends of long pieces in hand.
void expectSameDerivedState(const vek::BoardState& actual, const vek::BoardState& rebuilt, const std::string& name);

// In builds with assertions (the debug preset), the board's own self-check
// after a move: a test failure naming the first stale field. Optimised builds
// leave it to the suites' own comparisons with rebuilds.
void expectConsistentInDebug(const vek::BoardState& state);

// The change sets of the move that led from `before` to `after` cover every
// difference between the two.
void expectChangeSetsCover(const vek::BoardState& before, const vek::BoardState& after, vek::Move move,
                           const std::string& name);

}  // namespace fixtures
