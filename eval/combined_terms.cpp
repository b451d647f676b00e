/*
 * Adds king, material, line and progress terms into four separate stage-value sums. Inputs are
 * taken as const, so nothing is written back to the entries or the progress. A term written as
 * Black minus White gets its sign here, while one added for both sides is taken with the sign its
 * function or entry already carries.
 */
#include "eval/combined_terms.h"

#include "eval/base_features.h"
#include "eval/edge_formation.h"
#include "eval/hand_mobility.h"
#include "eval/king_area.h"
#include "eval/king_area_patterns.h"
#include "eval/king_relative.h"
#include "eval/king_threats.h"
#include "eval/major_pieces.h"

namespace vek {

StageValues kingSafetyAndMaterialTerms(const BoardState& st, const OpenMidEndingEval& e, const KingForceCounts& counts,
                                       const NewProgress& P) {
    using enum FeatureEntry;
    StageValues sum = attackForceTerm(counts);
    // These entries are subtracted here, unlike the king escape entries below, which are added as
    // stored. Swapping either convention would count White's share the wrong way round.
    sum += e[KING_ROOK_BISHOP_BLACK] - e[KING_ROOK_BISHOP_WHITE];
    sum += e[KNIGHT_BLOCKED];
    sum += defenceForceTerm(counts);
    sum += e[KING_ESCAPE_BLACK] + e[KING_ESCAPE_WHITE];
    sum += pawnShortageTerm(st, e.pieceCounts);
    sum += handNonPawnTotalTerm(e.handNonPawnCount);
    sum += pinnedDefendedPieceValue<BLACK>(st) - pinnedDefendedPieceValue<WHITE>(st);
    sum += kingReachValue<BLACK>(st) + kingMobilityValue<BLACK>(st) + kingReachValue<WHITE>(st) +
           kingMobilityValue<WHITE>(st);
    sum += kingGuardValue<BLACK>(st, e.kingGuardCounts[0]) + kingGuardValue<WHITE>(st, e.kingGuardCounts[1]);
    sum += handKindsValue(st);
    sum += e[KING_AREA_ATTACK_PATTERN_BLACK] - e[KING_AREA_ATTACK_PATTERN_WHITE];
    // The safe rows come from the progress, so P must describe the same position as st.
    sum += kingAreaSafePatternValue(st, P.kingAreaSafeRows[0], P.kingAreaSafeRows[1]);
    sum += bishopDropTerm(st);
    return sum;
}

StageValues attackerAndLineTerms(const BoardState& st, const NewProgress& P) {
    // Each side's attackers are counted on the other side's king area.
    const PieceSet blackArea = P.kingAreaEffects[0], whiteArea = P.kingAreaEffects[1];
    StageValues sum = kingAttackersValue<BLACK>(st, whiteArea) + kingAttackersValue<WHITE>(st, blackArea);
    sum += bishopsFacingValue(st) + rookPairRankValue(st) + rooksFacingValue(st);
    sum += kingAreaBalanceValue<BLACK>(st, whiteArea) + kingAreaBalanceValue<WHITE>(st, blackArea);
    sum += exposedPieceValue<BLACK>(st) + exposedPieceValue<WHITE>(st);
    sum += edgeFormationValue(st);
    return sum;
}

StageValues forkAndDiscoveryTerms(const BoardState& st) {
    // The fork total comes from one call without a side; discovered attacks are asked for per side
    // and subtracted.
    return rookBishopForkTotal(st) + discoveredAttackValue<BLACK>(st) - discoveredAttackValue<WHITE>(st);
}

// The two threat values are added as stored, with no sign applied here.
StageValues progressTerms(const NewProgress& P) { return P.threatValues[0] + P.threatValues[1] + P.zoneControlValues; }

}  // namespace vek
