/*
 * Reduces the pieces and effects on the two king areas to capped counts and turns these into
 * differences between BLACK's and WHITE's forces. The terms take the result of kingForceCounts, so
 * its caps are what keeps their table indices in range. Attack entries are chosen by the attacked
 * king's rank, defence entries by the defended king's own.
 */
#include "eval/king_forces.h"

#include <algorithm>
#include <bit>

#include "eval/evaluation_tables.h"
#include "eval/feature_squares.h"
#include "eval/king_threats.h"

namespace vek {

KingForceCounts kingForceCounts(const NewProgress& progress, const BoardState& state) {
    const PieceSet blackArea = progress.kingAreaEffects[0] & ALL_PIECES_MASK;
    const PieceSet whiteArea = progress.kingAreaEffects[1] & ALL_PIECES_MASK;
    const PieceSet black = state.onBoard[0], white = state.onBoard[1];
    auto count = [](PieceSet set) { return std::min(bitCount(set), 16); };
    KingForceCounts k;
    // The progress arrays are indexed by whose area it is, so BLACK's attack on WHITE's area
    // stands at 1.
    k.attackOnWhiteArea = std::min(progress.kingAreaAttackSum[1], 127);
    k.attackOnBlackArea = std::min(progress.kingAreaAttackSum[0], 127);
    k.defenceOfBlackArea = std::min(progress.kingAreaDefenceSum[0], 127);
    k.defenceOfWhiteArea = std::min(progress.kingAreaDefenceSum[1], 127);
    k.blackAttackers = count(black & whiteArea);
    k.whiteAttackers = count(white & blackArea);
    k.blackAttackersDefended = count(black & whiteArea & state.effectedPieces[0]);
    k.whiteAttackersDefended = count(white & blackArea & state.effectedPieces[1]);
    k.blackDefenders = count(black & blackArea);
    k.whiteDefenders = count(white & whiteArea);
    k.blackKingRank = farSideRank(BLACK, state.kingSquare(BLACK));
    k.whiteKingRank = farSideRank(WHITE, state.kingSquare(WHITE));
    return k;
}

namespace {
// The layout of kingAttackTable and defenceForceValues.
constexpr int forceIndex(int effectSum, int pieces, int kingRank) { return effectSum + 128 * (pieces + 17 * kingRank); }
}  // namespace

void setUpAttackForceValues(const Weights& weights) {
    EvalTables& tables = evalTables();
    // The load overwrites each entry before the weights are added, so a second run adds nothing
    // extra. attackForceWeights must be filled by then.
    for (int j = 0; j < 2601; ++j) tables.attackForceValues[j] = stageValuesAt(weights, 2601, j);
    for (int p = 0; p < 17; ++p)
        for (int n = 0; n < 17; ++n)
            for (int r = 0; r < 9; ++r)
                tables.attackForceValues[9 * (n + 17 * p) + r] += tables.attackForceWeights[n + 17 * p];
}

int32_t kingAttackValueOf(const BoardState& state, const KingForceCounts& k) {
    const EvalTables& tables = evalTables();
    return campFormationValue(state) + advancedKingValue<BLACK>(state) + advancedKingValue<WHITE>(state) +
           tables.kingAttackTable[forceIndex(k.attackOnWhiteArea, k.blackAttackers, k.whiteKingRank)] -
           tables.kingAttackTable[forceIndex(k.attackOnBlackArea, k.whiteAttackers, k.blackKingRank)];
}

StageValues attackForceTerm(const KingForceCounts& k) {
    const EvalTables& tables = evalTables();
    // The defended attackers are the outer count: 6 attackers, 4 of them defended, against a king
    // of rank 2 read entry 9 * (6 + 68) + 2 = 668.
    return tables.attackForceValues[9 * (k.blackAttackers + 17 * k.blackAttackersDefended) + k.whiteKingRank] -
           tables.attackForceValues[9 * (k.whiteAttackers + 17 * k.whiteAttackersDefended) + k.blackKingRank];
}

StageValues defenceForceTerm(const KingForceCounts& k) {
    const EvalTables& tables = evalTables();
    return tables.defenceForceValues[forceIndex(k.defenceOfBlackArea, k.blackDefenders, k.blackKingRank)] -
           tables.defenceForceValues[forceIndex(k.defenceOfWhiteArea, k.whiteDefenders, k.whiteKingRank)];
}

}  // namespace vek
