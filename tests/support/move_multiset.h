// Comparing lists of moves as multisets, with the difference in the failure.
#pragma once

#include <string>
#include <vector>

#include "board/move.h"

namespace fixtures {

// Adds a test failure naming the extra and the missing moves unless both
// lists hold the same moves the same number of times.
void expectSameMultiset(std::vector<vek::Move> actual, std::vector<vek::Move> expected, const std::string& where);

}  // namespace fixtures
