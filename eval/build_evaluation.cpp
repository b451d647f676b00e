// The evaluation built from scratch, feature by feature in a fixed order.
#include "eval/base_features.h"
#include "eval/combined_terms.h"
#include "eval/drop_forks.h"
#include "eval/evaluation.h"
#include "eval/hand_mobility.h"
#include "eval/king_area.h"
#include "eval/king_area_patterns.h"
#include "eval/king_escape.h"
#include "eval/king_relative.h"
#include "eval/king_threats.h"
#include "eval/major_pieces.h"
#include "eval/neighbour_pairs.h"
#include "eval/pawn_features.h"
#include "eval/pawn_files.h"
#include "eval/piece_counts.h"
#include "eval/progress.h"
#include "eval/silver_fork_edge.h"
#include "eval/weights.h"

namespace vek {

OpenMidEndingEval& buildEvaluation(OpenMidEndingEval& e, const BoardState& st) {
    // Cleared whole first (every entry zero, no parent link, padding
    // included), so that equal objects are equal byte for byte.
    e = OpenMidEndingEval{};
    StageValues* f = e.featureValues;
    StageValues& combined = f[26];
    StageValues t{};

    setUpProgress(e, st);
    e.sideToMove = st.sideToMove;

    countKingGuards(e, BLACK, st);
    countKingGuards(e, WHITE, st);

    countPieces(st, e.pieceCounts, e.boardPieceCounts, e.pieceKindMask);
    e.handNonPawnCount[0] = countHandNonPawns(st, BLACK);
    e.handNonPawnCount[1] = countHandNonPawns(st, WHITE);

    f[25] = handPieceValue(st);

    int neighbourPairs = 0;
    const Weights& pairWeights = neighbourPairWeights();
    for (const Piece p : st.pieces) neighbourPairs += neighbourPairPieceValue(st, p, pairWeights);
    e.neighbourPairValue = neighbourPairs / 2;

    e.kingTwoPieceValues[0] = kingTwoPieceValue<BLACK>(st);
    e.kingTwoPieceValues[1] = kingTwoPieceValue<WHITE>(st);

    f[28] = rookMobilityValue(st);
    f[29] = bishopMobilityValue(st);
    f[30] = lanceMobilityValue(st);

    knightBlockedValue(f[31], st);
    f[35] = rookReachValue(st);
    f[36] = bishopReachValue(st);

    kingAreaEffectValue<BLACK>(st, f[2]);
    kingAreaEffectValue<WHITE>(st, f[3]);

    const NewProgress P = progressSnapshot(e);
    const KingForceCounts counts = kingForceCounts(P, st);
    e.kingAttackValue = kingAttackValueOf(st, counts);

    kingEscapeValue(f[0], BLACK, st);
    kingEscapeValue(f[1], WHITE, st);

    combined = attackForceTerm(counts);

    f[6] = kingRookBishopValue<BLACK>(st);
    f[7] = kingRookBishopValue<WHITE>(st);
    combined += f[6] - f[7];

    combined += f[31] + silverFormationValue(st) + goldFormationValue(st);
    combined += recomputedCombinedTerms(st, e, counts);
    combined += kindPresenceValue(t, e.pieceKindMask);
    combined += handKindsValue(st);

    kingAreaAttackPatternValue<BLACK>(f[4], st, P.kingAreaAttackedRows[0]);
    kingAreaAttackPatternValue<WHITE>(f[5], st, P.kingAreaAttackedRows[1]);
    combined += f[4] - f[5];

    combined += kingAreaSafePatternValue(t, st, P.kingAreaSafeRows[0], P.kingAreaSafeRows[1]);
    combined += bishopDropTerm(st);
    combined += exposedPieceValue<BLACK>(st) + exposedPieceValue<WHITE>(st);
    combined += edgeFormationValue(t, st);

    pawnFileValue(f[32], st);
    pieceFileValue(f[24], st);

    f[23] = pieceRankValue(st);

    e.kingSafetyBytes[0] = uint8_t(kingExposedFlag<BLACK>(st));
    e.kingSafetyBytes[1] = uint8_t(kingExposedFlag<WHITE>(st));
    f[40] = handCombinationValue(st, e.kingSafetyBytes);

    StageValuesPair pair{};
    handPieceOrderValue(st, pair);
    f[12] = pair.first;
    f[13] = pair.second;

    f[34] = rookFileValue(st);
    f[41] = handKingRankValue(st);
    pawnBlockedValue(f[27], st);
    f[42] = knightCheckValue(st);
    pawnFrontValue(f[44], st);

    // Horses and dragons have features of their own.
    const PieceSet promotedMinors = st.promoted & ~(PTYPE_PIECE_MASK[BISHOP] | PTYPE_PIECE_MASK[ROOK]);
    f[33] = {};
    if (promotedMinors) {
        promotedPieceValue<BLACK>(st, promotedMinors, f[33]);
        promotedPieceValue<WHITE>(st, promotedMinors, f[33]);
    }

    takeEffectedSnapshots(e, st);

    f[18] = f[19] = {};
    pieceKingValue(BLACK, st, &f[18]);
    pieceKingValue(WHITE, st, &f[18]);

    for (Side side : PLAYERS) {
        StageValuesPair attacked{};
        attackedPieceValue(side, st, attacked);
        f[8 + 2 * sideIndex(side)] = attacked.first;
        f[9 + 2 * sideIndex(side)] = attacked.second;
    }

    attackerPairValue(st, pair);
    f[14] = pair.first;
    f[15] = pair.second;
    knightPawnThreatValue(f[43], st);

    f[38] = {};
    kingAdjacentPairValue<BLACK>(st, f[38]);
    kingAdjacentPairValue<WHITE>(st, f[38]);
    f[37] = bishopFrontValue(st);
    f[39] = rookTargetValue(st);

    pieceCountValue(st, e.pieceCounts, e.boardPieceCounts, f[20], f[21], f[22]);

    f[45] = lanceTargetValue(st);
    ownPawnFileValue(f[46], st);
    f[47] = bishopKingDiagonalValue(st);

    combined += kingAttackersValue<BLACK>(st, P.kingAreaEffects[1]) + kingAttackersValue<WHITE>(st, P.kingAreaEffects[0]);
    combined += bishopsFacingValue(st) + rookPairRankValue(st) + rooksFacingValue(st);
    combined += kingAreaBalanceValue<BLACK>(st, P.kingAreaEffects[1]) +
                kingAreaBalanceValue<WHITE>(st, P.kingAreaEffects[0]);
    combined += P.threatValues[0] + P.threatValues[1];

    f[48] = rookSilverKnightValue(st);
    f[49] = bishopSilverKnightValue(st);

    combined += rookForkTerms(st);
    combined += discoveredAttackValue<BLACK>(st) - discoveredAttackValue<WHITE>(st);
    combined += P.zoneControlValues;

    StageValuesPair forks{}, drops{};
    silverForkValue(forks, st);
    forks += dropForkValue(drops, st);
    forks += knightForkValue(st, e.knightThreatSets);
    f[16] = forks.first;
    f[17] = forks.second;

    e.cachedValue = EVAL_NOT_COMPUTED;
    return e;
}

}  // namespace vek
