// The game-progress estimate carried by every evaluation object: five integer
// terms whose sum says how far the game has gone, the working data about each
// king's surroundings that several features read, and three stage values that
// the evaluation adds in. Per-side arrays are indexed by the negated side.
#pragma once

#include <cstdint>

#include "board/sets.h"
#include "eval/stage_values.h"

namespace vek {

struct NewProgress {
    StageValues threatValues[2];   // threatened pieces of each side, both from BLACK's view
    StageValues zoneControlValues;  // promotion-rank control, BLACK positive
    int32_t commonTerm;
    int32_t kingAreaTerm[2];
    int32_t kingDangerTerm[2];
    int32_t handPresence[2];  // bit kind - 9 for each kind held
    int32_t facingPawnFiles;
    uint8_t zoneControlKind[2][16];   // by file
    uint8_t zoneControlCount[2][8];   // by basic kind - 8
    int32_t threatCodes[PIECE_COUNT];
    PieceSet kingAreaStrongAttackers[2];
    uint64_t kingAreaEffects[2];  // union of the effect records over the king area
    int32_t kingAreaAttackSum[2];
    int32_t kingAreaDefenceSum[2];
    uint8_t kingAreaAttackedRows[2][8];  // by area column; bit r for row r
    uint8_t kingAreaSafeRows[2][8];
};

// The progress: the sum of the five terms (wide, as the terms come from a file).
constexpr int64_t progressTermSum(const NewProgress& p) {
    return int64_t(p.commonTerm) + p.kingAreaTerm[0] + p.kingAreaTerm[1] + p.kingDangerTerm[0] +
           p.kingDangerTerm[1];
}

}  // namespace vek
