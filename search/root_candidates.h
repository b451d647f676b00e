// The moves of the root position that a search weighs, each with its score,
// its principal variation and the nodes spent below it; kept sorted best
// first, and read by the info lines, the search log and the skill level.
#pragma once

#include <cstdint>
#include <vector>

#include "board/move.h"
#include "search/pv_walks.h"
#include "search/score.h"

namespace vek {

struct RootCandidate {
    uint64_t nodes = 0;  // below this move, summed over the iterations
    // The last search's value; -SCORE_INFINITE when the move was not searched
    // as a PV move and did not raise alpha.
    int32_t score = -SCORE_INFINITE;
    // Ties of score: the root's move order of the current search, -1, -2, ...
    int32_t previousScore = -SCORE_INFINITE;
    Move pv[MAX_PV_MOVES + 2] = {MOVE_NONE};  // starts with the move itself, ends with MOVE_NONE

    explicit RootCandidate(Move move) : pv{move, MOVE_NONE} {}
    Move move() const { return pv[0]; }
};

// Rebuilt by every search.
extern std::vector<RootCandidate> rootCandidates;

// Higher score first, ties by higher previous score; equal candidates keep
// their order.
void sortRootCandidates(RootCandidate* first, RootCandidate* last);

}  // namespace vek
