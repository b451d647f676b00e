// Repetitions on the path: the current position stands 4, 6, 8 ... plies
// back with no null move in between. A side that gave check with every move
// of the cycle loses it; any other repetition is a draw.
#pragma once

#include <algorithm>

#include "search/search_position.h"

namespace vek {

enum class Repetition {
    NONE,
    DRAW,
    MOVER_CHECKED_THROUGHOUT,     // the side to move gave every check of the cycle
    OPPONENT_CHECKED_THROUGHOUT,  // the side not to move did
};

inline Repetition findRepetition(const SearchPosition& p) {
    const StateRecord& r = *p.currentRecord;
    const int n = std::min(r.pliesSinceNull, r.keyCount);
    for (int i = 4; i <= n; i += 2) {
        if (p.keyHistory[r.keyCount - i] != r.key) continue;
        if (2 * p.consecutiveChecks[sideIndex(p.sideToMove())] >= i) return Repetition::MOVER_CHECKED_THROUGHOUT;
        if (2 * p.consecutiveChecks[sideIndex(opponent(p.sideToMove()))] >= i)
            return Repetition::OPPONENT_CHECKED_THROUGHOUT;
        return Repetition::DRAW;
    }
    return Repetition::NONE;
}

}  // namespace vek
