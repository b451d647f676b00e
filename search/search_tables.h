// The tables of the node search, built once at start-up and read-only
// afterwards: late-move reductions, futility margins and the move counts
// beyond which quiet moves are pruned; and the depth thresholds of the
// pruning and deepening rules.
#pragma once

#include <algorithm>
#include <cstdint>

namespace vek {

// Half plies.
inline constexpr int IID_DEPTH_NON_PV = 16;
inline constexpr int IID_DEPTH_PV = 10;
inline constexpr int RAZOR_DEPTH = 8;
inline constexpr int THREAT_DEPTH = 10;

// A futility margin too large to prune: depths the table does not cover.
inline constexpr int FUTILITY_MARGIN_NONE = 60002;

// [PV][improving][depth in plies][move number], half plies.
extern int8_t reductionTable[2][2][64][64];
// [depth in half plies][move number].
extern int32_t futilityMargins[16][64];
// [improving][depth in half plies].
extern int32_t futilityMoveCounts[2][32];

void initSearchTables();

inline int reduction(bool pv, bool improving, int depth, int moveCount) {
    return reductionTable[pv][improving][std::min(depth / 2, 63)][std::min(moveCount, 63)];
}

inline int futilityMargin(int depth, int moveCount) {
    return depth > 13 ? FUTILITY_MARGIN_NONE : futilityMargins[std::max(depth, 1)][std::min(moveCount, 63)];
}

}  // namespace vek
