// Field-by-field comparison of a board state's derived data with the
// reference rules.
#pragma once

#include <string>

#include "board/board_state.h"

namespace ref {

// Adds a test failure, naming the position, for every derived field of the
// state that differs from what the reference computes.
void expectMatchesReference(const vek::BoardState& state, const std::string& name);

}  // namespace ref
