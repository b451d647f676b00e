/*
 * Gathers single feature values into sums by stage, reading position facts from the board state
 * and ready masks, counts and entries from the evaluation and progress objects. Of these sums only
 * the king-shape terms are kept from one position to the next: they are built in full once, and
 * after a move the update compares their inputs with the previous position's and retakes just the
 * sums that can have changed. kingSafetyAndMaterialTerms reads the kept terms from the evaluation
 * object, so they must be stored there before it is called.
 */
#include "eval/combined_terms.h"

#include <cstddef>
#include <cstring>

#include "eval/base_features.h"
#include "eval/edge_formation.h"
#include "eval/feature_squares.h"
#include "eval/hand_mobility.h"
#include "eval/king_area.h"
#include "eval/king_area_patterns.h"
#include "eval/king_relative.h"
#include "eval/king_threats.h"
#include "eval/major_pieces.h"

namespace vek {

namespace {

template <Side S>
StageValues kingLineTerms(const BoardState& st) {
    return kingReachValue<S>(st) + kingMobilityValue<S>(st);
}

StageValues kingGuardTerms(const BoardState& st, const OpenMidEndingEval& e) {
    return kingGuardValue<BLACK>(st, e.kingGuardCounts[0]) + kingGuardValue<WHITE>(st, e.kingGuardCounts[1]);
}

// The side's sign is applied here, so the sum over both kings later is a plain addition.
template <Side S>
StageValues safePatternTerm(const BoardState& st, const NewProgress& P) {
    return signedFor(S, kingAreaSafePatternValue<S>(st, P.kingAreaSafeRows[sideIndex(S)]));
}

// The opponent's rook and bishop in hand choose S's king's reach table.
template <Side S>
bool sameReachTable(const BoardState& st, const BoardState& before) {
    const uint8_t *now = st.handCount[sideIndex(opponent(S))], *was = before.handCount[sideIndex(opponent(S))];
    // Only none against some matters: going from two rooks in hand to one keeps the table, going
    // from one to none changes it.
    return (now[ROOK - 8] != 0) == (was[ROOK - 8] != 0) && (now[BISHOP - 8] != 0) == (was[BISHOP - 8] != 0);
}

template <typename T, std::size_t N>
bool sameBytes(const T (&a)[N], const T (&b)[N]) {
    // The parameters are references to arrays, so sizeof a covers the whole array; with pointers
    // it would cover only the size of a pointer.
    return std::memcmp(a, b, sizeof a) == 0;
}

// On entry t holds the previous position's sums for S. A sum whose inputs are all unchanged is
// left as it is, so an input added to kingLineTerms or safePatternTerm needs a test here too, or
// stale values survive.
template <Side S>
void updateKingShapeSide(KingShapeTerms& t, const BoardState& st, const NewProgress& P, const NewProgress& parent) {
    constexpr int si = sideIndex(S);
    const BoardState& before = *st.previousState;
    const bool kingStayed = st.kingSquare(S) == before.kingSquare(S);
    if (!kingStayed || !sameBytes(st.kingRayEnd[si], before.kingRayEnd[si]) || !sameReachTable<S>(st, before))
        t.lines[si] = kingLineTerms<S>(st);
    if (!kingStayed || !sameBytes(P.kingAreaSafeRows[si], parent.kingAreaSafeRows[si]))
        t.safePatterns[si] = safePatternTerm<S>(st, P);
}

}  // namespace

KingShapeTerms kingShapeTerms(const BoardState& st, const OpenMidEndingEval& e, const NewProgress& P) {
    return {{kingLineTerms<BLACK>(st), kingLineTerms<WHITE>(st)},
            {safePatternTerm<BLACK>(st, P), safePatternTerm<WHITE>(st, P)},
            kingGuardTerms(st, e)};
}

// Needs st.previousState to be set. On entry e.kingShapeTerms must still be the parent's terms,
// since unchanged sums are taken over from it, while e.kingGuardCounts and P must already describe
// the new position. The result is returned, not stored.
KingShapeTerms updateKingShapeTerms(const BoardState& st, const OpenMidEndingEval& e, const NewProgress& P,
                                    const OpenMidEndingEval& parent) {
    const BoardState& before = *st.previousState;
    KingShapeTerms t = e.kingShapeTerms;
    updateKingShapeSide<BLACK>(t, st, P, parent.progress);
    updateKingShapeSide<WHITE>(t, st, P, parent.progress);
    const bool kingsStayed = st.kingSquare(BLACK) == before.kingSquare(BLACK) &&
                             st.kingSquare(WHITE) == before.kingSquare(WHITE);
    // The guards of both kings share one sum, so a move of either king or a change in either
    // side's counts retakes the whole of it.
    if (!kingsStayed || !sameBytes(e.kingGuardCounts, parent.kingGuardCounts)) t.guards = kingGuardTerms(st, e);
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
    const KingShapeTerms& shape = e.kingShapeTerms;
    sum += shape.lines[0] + shape.lines[1] + shape.guards;
    sum += handKindsValue(st);
    sum += e[KING_AREA_ATTACK_PATTERN_BLACK] - e[KING_AREA_ATTACK_PATTERN_WHITE];
    sum += shape.safePatterns[0] + shape.safePatterns[1];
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
