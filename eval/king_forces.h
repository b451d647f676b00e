// The forces round both king areas: the counts that the force tables are read
// by, taken from the progress estimate's area data, the stage-independent
// king-attack value and the attack and defence force terms of the combined
// entry.
#pragma once

#include <cstdint>

#include "board/board_state.h"
#include "eval/new_progress.h"
#include "eval/stage_values.h"
#include "eval/weights.h"

namespace vek {

inline constexpr int KING_FORCE_BASE_SIZE = 128 * 17;
inline constexpr int KING_FORCE_TABLE_SIZE = KING_FORCE_BASE_SIZE * 9;

// The force tables, members of the evaluation's tables object.
struct KingForceTables {
    // 9 * (n + 17 * p) + far-side rank of the attacked king.
    StageValues attackForceValues[2601];
    // n + 17 * p: added into every king rank of attackForceValues by its set-up.
    StageValues attackForceWeights[289];
    // c + 128 * (n + 17 * far-side rank of the king).
    StageValues defenceForceValues[KING_FORCE_TABLE_SIZE];
    int32_t kingAttackTable[KING_FORCE_TABLE_SIZE];
    // c + 128 * n: the rank-independent part that eval.bin adds into every king
    // rank of the two tables above; read only while loading.
    StageValues defenceForceBase[KING_FORCE_BASE_SIZE];
    int32_t kingAttackBase[KING_FORCE_BASE_SIZE];
};

// attackForceValues from its eval.bin block of 10,404 weights, each (p, n)
// raised by attackForceWeights[n + 17 * p] at every king rank.
void setUpAttackForceValues(const Weights& weights);

// Effect sums are held at 127, piece counts at 16.
struct KingForceCounts {
    int attackOnWhiteArea, attackOnBlackArea;    // the attackers' effect counts on each king area
    int defenceOfBlackArea, defenceOfWhiteArea;  // the defenders' effect counts on their own king area
    int blackAttackers, whiteAttackers;          // BLACK's pieces reaching WHITE's area, WHITE's reaching BLACK's
    int blackAttackersDefended, whiteAttackersDefended;  // of those, the ones their own side defends
    int blackDefenders, whiteDefenders;          // BLACK's pieces reaching BLACK's area, WHITE's reaching WHITE's
    int blackKingRank, whiteKingRank;            // far-side ranks
};
KingForceCounts kingForceCounts(const NewProgress& progress, const BoardState& state);

int32_t kingAttackValueOf(const BoardState& state, const KingForceCounts& counts);
StageValues attackForceTerm(const KingForceCounts& counts);
StageValues defenceForceTerm(const KingForceCounts& counts);

}  // namespace vek
