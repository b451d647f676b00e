#include "eval/update_eval.h"

#include "eval/base_features.h"
#include "eval/combined_terms.h"
#include "eval/drop_forks.h"
#include "eval/hand_mobility.h"
#include "eval/king_area.h"
#include "eval/king_area_patterns.h"
#include "eval/king_escape.h"
#include "eval/king_relative.h"
#include "eval/king_threats.h"
#include "eval/major_pieces.h"
#include "eval/neighbour_pairs.h"
#include "eval/pawn_features.h"
#include "eval/pawn_piece_updates.h"
#include "eval/piece_counts.h"
#include "eval/piece_king_fork_updates.h"
#include "eval/progress.h"
#include "eval/silver_fork_edge.h"

namespace vek {

namespace {

constexpr uint64_t bits(int first, int end) { return ((uint64_t(1) << (end - first)) - 1) << first; }

// changedEffects: the long effects of the rooks, bishops and lances, and the
// effects of the knights.
constexpr uint64_t ROOK_LINES_CHANGED = bits(46, 48);
constexpr uint64_t BISHOP_LINES_CHANGED = bits(44, 46);
constexpr uint64_t LANCE_LINES_CHANGED = bits(40, 44);
constexpr uint64_t KNIGHT_EFFECTS_CHANGED = bits(18, 22);

constexpr bool isMajorKind(int ptype) { return (ptype | 8) == BISHOP || (ptype | 8) == ROOK; }

}  // namespace

template <Side M>
void updateEvalAfterMove(OpenMidEndingEval& e, const BoardState& st, Move move) {
    constexpr Side O = opponent(M);
    constexpr int mover = sideIndex(M);
    StageValues* f = e.featureValues;
    StageValues& combined = f[26];
    StageValues t{};
    const Ptype captured = move.capturedPtype();
    const Ptype kind = move.kindAfterMove();
    const bool drop = move.isDrop();
    const bool kingMoved = kind == KING;

    // Hand and guard counts, from the move alone.
    if (captured != EMPTY && captured != PAWN && captured != PPAWN) {
        ++e.handNonPawnCount[mover];
        if (captured == GOLD || captured == SILVER || captured == PSILVER)
            if (const int ring = kingGuardRing(st.kingSquare(O), move.to()))
                --e.kingGuardCounts[sideIndex(O)][ring - 1];
    }
    if (kind == GOLD || kind == SILVER || kind == PSILVER) {
        const int king = st.kingSquare(M);
        if (!drop)
            if (const int ring = kingGuardRing(king, move.from())) --e.kingGuardCounts[mover][ring - 1];
        if (const int ring = kingGuardRing(king, move.to())) ++e.kingGuardCounts[mover][ring - 1];
    }
    if (kingMoved) {
        countKingGuards(e, BLACK, st);
        countKingGuards(e, WHITE, st);
    }
    if (drop && kind != PAWN) --e.handNonPawnCount[mover];

    updateProgress<M>(e, st, move, e.progressLink);
    const NewProgress P = progressSnapshot(e);

    kingAreaAttackPatternValue<BLACK>(f[4], st, P.kingAreaAttackedRows[0]);
    kingAreaAttackPatternValue<WHITE>(f[5], st, P.kingAreaAttackedRows[1]);

    f[25] = updateHandPieceValue<M>(st, move, f[25]);

    // Mobility and line features follow the pieces whose effects changed.
    const uint64_t changed = st.changedEffects;
    if (kingMoved || (changed & ROOK_LINES_CHANGED)) {
        f[28] = rookMobilityValue(st);
        f[35] = rookReachValue(st);
    }
    if (changed & BISHOP_LINES_CHANGED) {
        f[29] = bishopMobilityValue(st);
        f[36] = bishopReachValue(st);
    } else if (kingMoved) {
        f[36] = bishopReachValue(st);
    }
    if (kingMoved || (changed & LANCE_LINES_CHANGED)) {
        f[30] = lanceMobilityValue(st);
        f[45] = lanceTargetValue(st);
    }
    if (changed & KNIGHT_EFFECTS_CHANGED) knightBlockedValue(f[31], st);

    updateKingEscapeValue(st, &f[0]);

    // The combined entry is summed afresh from here on, never differenced.
    combined = silverFormationValue(st) + goldFormationValue(st);

    updatePieceCounts<M>(st, move, e.pieceCounts, e.boardPieceCounts, f[20], f[21], f[22], e.pieceKindMask);
    updateKingAreaEffectValue(st, e);

    const KingForceCounts counts = kingForceCounts(P, st);
    e.kingAttackValue = kingAttackValueOf(st, counts);

    if (isMajorKind(kind) || isMajorKind(captured)) {
        f[6] = kingRookBishopValue<BLACK>(st);
        f[7] = kingRookBishopValue<WHITE>(st);
    } else if (kingMoved) {
        f[6 + mover] = kingRookBishopValue<M>(st);
    }

    combined += attackForceTerm(counts);
    combined += f[6] - f[7];
    combined += f[31];
    combined += recomputedCombinedTerms(st, e, counts);
    combined += handKindsValue(st);
    combined += f[4] - f[5];
    combined += kingAreaSafePatternValue(t, st, P.kingAreaSafeRows[0], P.kingAreaSafeRows[1]);
    combined += bishopDropTerm(st);

    e.neighbourPairValue = updateNeighbourPairValue(st, move, e.neighbourPairValue);
    updateKingTwoPieceValues<M>(st, move, e.kingTwoPieceValues);
    f[32] = updatePawnFileValue<M>(st, move, f[32]);
    {
        const StageValues oldFiles = f[24], oldRanks = f[23];
        updatePieceFileValue<M>(f[24], st, move, oldFiles);
        updatePieceRankValue<M>(f[23], st, move, oldRanks);
    }

    // The hand combination only changes with the hands or the exposure flags.
    const uint8_t exposed[2] = {uint8_t(kingExposedFlag<BLACK>(st)), uint8_t(kingExposedFlag<WHITE>(st))};
    const bool quietBoardMove = !drop && captured == EMPTY;
    if (!quietBoardMove || exposed[0] != e.kingSafetyBytes[0] || exposed[1] != e.kingSafetyBytes[1])
        f[40] = handCombinationValue(st, exposed);
    e.kingSafetyBytes[0] = exposed[0];
    e.kingSafetyBytes[1] = exposed[1];

    StageValuesPair pair{f[12], f[13]};
    updateHandPieceOrderValue<M>(st, move, pair);
    f[12] = pair.first;
    f[13] = pair.second;

    f[34] = rookFileValue(st);
    f[41] = updateHandKingRankValue<M>(st, move, f[41]);
    updatePawnBlockedValue<M>(st, move, f[27]);
    f[42] = knightCheckValue(st);
    {
        const StageValues oldFront = f[44];
        updatePawnFrontValue<M>(f[44], st, move, oldFront);
    }
    f[33] = updatePromotedPieceValue(st, move, f[33]);

    updatePieceKingValue<M>(st, move, &f[18]);

    StageValuesPair attacked[2] = {{f[8], f[9]}, {f[10], f[11]}};
    updateAttackedPieceAfterMove(M, st, move, attacked);
    f[8] = attacked[0].first;
    f[9] = attacked[0].second;
    f[10] = attacked[1].first;
    f[11] = attacked[1].second;

    attackerPairValue(st, pair);
    f[14] = pair.first;
    f[15] = pair.second;

    // Features called before this point see the parent's snapshots, those
    // after it the new ones.
    takeEffectedSnapshots(e, st);

    f[38] = updateKingAdjacentPairValue(st, move, f[38]);
    f[37] = bishopFrontValue(st);
    knightPawnThreatValue(f[43], st);
    f[39] = rookTargetValue(st);
    updateOwnPawnFileValue<M>(st, move, f[46]);

    combined += kindPresenceValue(t, e.pieceKindMask);

    f[47] = bishopKingDiagonalValue(st);
    combined += kingAttackersValue<BLACK>(st, P.kingAreaEffects[1]) + kingAttackersValue<WHITE>(st, P.kingAreaEffects[0]);
    combined += bishopsFacingValue(st) + rookPairRankValue(st) + rooksFacingValue(st);
    combined += kingAreaBalanceValue<BLACK>(st, P.kingAreaEffects[1]) +
                kingAreaBalanceValue<WHITE>(st, P.kingAreaEffects[0]);
    combined += exposedPieceValue<BLACK>(st) + exposedPieceValue<WHITE>(st);
    combined += edgeFormationValue(t, st);

    const Ptype moved = move.ptype();
    const bool promotesMinor = move.isPromotion() && (moved == KNIGHT || moved == SILVER);
    const bool knightOrSilver = kind == KNIGHT || kind == SILVER;
    if (knightOrSilver || (kind | 8) == ROOK || captured == ROOK || captured == PROOK || captured == KNIGHT ||
        captured == SILVER || promotesMinor)
        f[48] = rookSilverKnightValue(st);
    if (knightOrSilver || (kind | 8) == BISHOP || captured == PBISHOP || captured == KNIGHT || captured == SILVER ||
        captured == BISHOP || promotesMinor)
        f[49] = bishopSilverKnightValue(st);

    combined += rookForkTerms(st);
    combined += discoveredAttackValue<BLACK>(st) - discoveredAttackValue<WHITE>(st);
    combined += P.threatValues[0] + P.threatValues[1] + P.zoneControlValues;

    StageValuesPair forks{}, drops{};
    silverForkValue(forks, st);
    forks += dropForkValue(drops, st);
    forks += updateKnightForkValue<M>(st, move, e.knightThreatSets);
    f[16] = forks.first;
    f[17] = forks.second;

    e.cachedValue = EVAL_NOT_COMPUTED;
}

template void updateEvalAfterMove<BLACK>(OpenMidEndingEval&, const BoardState&, Move);
template void updateEvalAfterMove<WHITE>(OpenMidEndingEval&, const BoardState&, Move);

}  // namespace vek
