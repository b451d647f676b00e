#include "eval/combined_terms.h"

#include <cstddef>
#include <cstring>

#include "eval/base_features.h"
#include "eval/edge_formation.h"
#include "eval/hand_mobility.h"
#include "eval/king_area.h"
#include "eval/king_area_patterns.h"
#include "eval/king_relative.h"
#include "eval/king_threats.h"
#include "eval/major_pieces.h"

namespace vek {

namespace {

StageValues kingLineTerms(const BoardState& st) {
    return kingReachValue<BLACK>(st) + kingMobilityValue<BLACK>(st) + kingReachValue<WHITE>(st) +
           kingMobilityValue<WHITE>(st);
}

StageValues kingGuardTerms(const BoardState& st, const OpenMidEndingEval& e) {
    return kingGuardValue<BLACK>(st, e.kingGuardCounts[0]) + kingGuardValue<WHITE>(st, e.kingGuardCounts[1]);
}

StageValues safePatternTerms(const BoardState& st, const NewProgress& P) {
    return kingAreaSafePatternValue(st, P.kingAreaSafeRows[0], P.kingAreaSafeRows[1]);
}

// The opponent's rook and bishop in hand choose each king's reach table.
uint32_t reachTableKeys(const BoardState& st) {
    auto held = [&](int si, Ptype kind) { return uint32_t(st.handCount[si][kind - 8] != 0); };
    return held(0, ROOK) | held(0, BISHOP) << 1 | held(1, ROOK) << 2 | held(1, BISHOP) << 3;
}

template <typename T, std::size_t N>
bool sameBytes(const T (&a)[N], const T (&b)[N]) {
    return std::memcmp(a, b, sizeof a) == 0;
}

}  // namespace

KingShapeTerms kingShapeTerms(const BoardState& st, const OpenMidEndingEval& e, const NewProgress& P) {
    return {kingLineTerms(st), kingGuardTerms(st, e), safePatternTerms(st, P)};
}

KingShapeTerms updateKingShapeTerms(const BoardState& st, const OpenMidEndingEval& e, const NewProgress& P,
                                    const OpenMidEndingEval& parent) {
    const BoardState& before = *st.previousState;
    KingShapeTerms t = e.kingShapeTerms;
    const bool kingsStayed = st.kingSquare(BLACK) == before.kingSquare(BLACK) &&
                             st.kingSquare(WHITE) == before.kingSquare(WHITE);
    if (!kingsStayed || !sameBytes(st.kingRayEnd, before.kingRayEnd) || reachTableKeys(st) != reachTableKeys(before))
        t.lines = kingLineTerms(st);
    if (!kingsStayed || !sameBytes(e.kingGuardCounts, parent.kingGuardCounts)) t.guards = kingGuardTerms(st, e);
    if (!kingsStayed || !sameBytes(P.kingAreaSafeRows, parent.progress.kingAreaSafeRows))
        t.safePatterns = safePatternTerms(st, P);
    return t;
}

StageValues kingSafetyAndMaterialTerms(const BoardState& st, const OpenMidEndingEval& e, const KingForceCounts& counts) {
    using enum FeatureEntry;
    StageValues sum = attackForceTerm(counts);
    sum += e[KING_ROOK_BISHOP_BLACK] - e[KING_ROOK_BISHOP_WHITE];
    sum += e[KNIGHT_BLOCKED];
    sum += defenceForceTerm(counts);
    sum += e[KING_ESCAPE_BLACK] + e[KING_ESCAPE_WHITE];
    sum += pawnShortageTerm(st, e.pieceCounts);
    sum += handNonPawnTotalTerm(e.handNonPawnCount);
    sum += pinnedDefendedPieceValue<BLACK>(st) - pinnedDefendedPieceValue<WHITE>(st);
    sum += e.kingShapeTerms.lines + e.kingShapeTerms.guards;
    sum += handKindsValue(st);
    sum += e[KING_AREA_ATTACK_PATTERN_BLACK] - e[KING_AREA_ATTACK_PATTERN_WHITE];
    sum += e.kingShapeTerms.safePatterns;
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
    return rookBishopForkTotal(st) + discoveredAttackValue<BLACK>(st) - discoveredAttackValue<WHITE>(st);
}

StageValues progressTerms(const NewProgress& P) { return P.threatValues[0] + P.threatValues[1] + P.zoneControlValues; }

}  // namespace vek
