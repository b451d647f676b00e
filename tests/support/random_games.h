// Positions met in seeded random games, for tests that compare a rule with
// an oracle over many ordinary positions.
#pragma once

#include <string_view>
#include <vector>

#include "board/board_state.h"

namespace fixtures {

// Every position of `games` games of up to `plies` random legal moves each,
// starting from the USI position text (the start position included once per game).
std::vector<vek::BoardState> randomGamePositions(std::string_view start, unsigned seed, int games, int plies);

// The same, followed by `layouts` seeded random placements (randomLayout):
// ordinary positions and odd ones, for a colour-mirror check.
std::vector<vek::BoardState> gameAndLayoutPositions(std::string_view start, unsigned seed, int games, int plies,
                                                    int layouts = 400);

}  // namespace fixtures
