// King-area attack and safety patterns, read column by column from the row
// masks that the progress estimate keeps for each king area.
#pragma once

#include <cstdint>

#include "board/board_state.h"
#include "eval/stage_values.h"
#include "eval/weights.h"

namespace vek {

// The weight tables, members of the evaluation's tables object.
struct KingAreaPatternTables {
    // A pair of area columns (p, q) gives the code 1024 k + 32 m[q] + m[p] for
    // its number k and the columns' row masks; mirrored, for a king on the left
    // half of its owner's view, its mirror pair's number with the masks swapped.
    // F is the king's folded file (1..5), r its far-side rank.
    StageValues attackPatternFileTable[40960];  // 5 (code, mirrored) + F - 1
    StageValues attackPatternRankTable[73728];  // 9 code + r, the pattern's own weight folded in
    StageValues attackPatternWeights[8192];     // code; read only by the set-up
    StageValues safePatternTable[4096];         // code
    StageValues safePatternFileTable[20480];    // 5 (code, mirrored) + F - 1
    StageValues safePatternRankTable[36864];    // 9 code + r
};

inline constexpr uint32_t ATTACK_PATTERN_RANK_WEIGHT_COUNT = 294912;

// From 73,728 stage values stored stage by stage, with attackPatternWeights
// (loaded first) added into every rank of its pattern.
void setUpAttackPatternRankTable(const Weights& weights);

// The attacked squares of eight pairs of area columns round S's king; S's own view.
template <Side S>
StageValues kingAreaAttackPatternValue(const BoardState& state, const uint8_t attackedRows[8]);

// Recomputed when S's king moved or its attacked-row masks differ from the
// parent's (oldAttackedRows); the state's previousState is the parent state.
template <Side S>
StageValues updateKingAreaAttackPatternValue(const BoardState& state, const uint8_t attackedRows[8],
                                             const uint8_t oldAttackedRows[8], StageValues old);

// The squares of four pairs of area columns free for each king; BLACK's view.
StageValues kingAreaSafePatternValue(const BoardState& state, const uint8_t blackSafeRows[8],
                                     const uint8_t whiteSafeRows[8]);
// S's part of it, in S's own view (unsigned).
template <Side S>
StageValues kingAreaSafePatternValue(const BoardState& state, const uint8_t safeRows[8]);

}  // namespace vek
