/*
 * Holds the weight tables that the evaluation object's own features index directly, and sets these
 * and the other features' tables back to zero in one call. Tables of other features are reached by
 * name or through a clear function of that feature. The reset ends by dropping the loaded flag of
 * eval.bin, so that the next load fills the tables again instead of returning at once.
 */
#include "eval/evaluation_tables.h"

#include <algorithm>
#include <iterator>

#include "eval/drop_forks.h"
#include "eval/edge_formation.h"
#include "eval/eval_file.h"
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
#include "eval/progress_tables.h"
#include "eval/silver_forks.h"

namespace vek {

StageValues handCountValues[40];
// Twenty pieces other than pawns and kings exist, so the total runs from 0 to 20.
StageValues handNonPawnTotalValues[21];
StageValues pieceRankValues[144];
StageValues pawnShortageValue;
StageValues bishopDropTargetValues[32];
// Both n and p run from 0 to 16: the last index is 9 * (16 + 17 * 16) + 8 = 2600.
StageValues attackForceValues[2601];
StageValues attackForceWeights[289];
// With c at most 127, n at most 16 and the rank at most 8, the last index is 127 + 128 * (16 + 17
// * 8) = 19583, one below the size.
StageValues defenceForceValues[KING_FORCE_TABLE_SIZE];
int32_t kingAttackTable[KING_FORCE_TABLE_SIZE];
StageValues defenceForceBase[KING_FORCE_BASE_SIZE];
int32_t kingAttackBase[KING_FORCE_BASE_SIZE];

namespace {
// Takes the array by reference, so its length comes from the type and a bare pointer does not
// compile. Single values are no arrays and are assigned {} instead.
template <typename T, std::size_t N>
void clear(T (&table)[N]) {
    std::fill(std::begin(table), std::end(table), T{});
}
}  // namespace

// A new table must be added here or to its feature's clear function, or its old weights outlive
// the reset. The tables are written without a lock, so no search may read them meanwhile.
void clearEvaluationTables() {
    clear(handCountValues);
    clear(handNonPawnTotalValues);
    clear(pieceRankValues);
    pawnShortageValue = {};
    clear(bishopDropTargetValues);
    clear(attackForceValues);
    clear(attackForceWeights);
    clear(defenceForceValues);
    clear(kingAttackTable);
    clear(defenceForceBase);
    clear(kingAttackBase);
    clearProgressTables();
    clear(threatPairValues);
    clear(zoneControlFirstValues);
    clear(zoneControlMoreValues);
    clear(kingAreaEffectTable);
    clear(kingAreaEffectFileTable);
    clear(kingAreaEffectRankTable);
    clear(kingAreaEffectRankBase);
    clear(effectClassTable);
    clear(kingReachTable);
    clear(kingReachRookTable);
    clear(kingReachBishopTable);
    clear(kingReachBothTable);
    clear(kingMobilityTable);
    clearKingAreaFeatureTables();
    clear(knightForkTable);
    knightCheckBase = {};
    clear(knightCheckRankTable);
    clear(exposedPieceTable);
    clear(discoveredAttackTable);
    clear(promotedFileTable);
    clear(promotedKingRankTable);
    clear(campFormationTable);
    clear(advancedKingTable);
    clear(handCombinationTable);
    clear(handCombinationExposedTable);
    clear(handPieceOnMoveTable);
    clear(handPieceOffMoveTable);
    clear(handKingRankOppTable);
    clear(handKingRankOwnTable);
    clear(handKingRankOppSteps);
    clear(handKingRankOwnSteps);
    clear(handKindsTable);
    clear(rookMobilityTable);
    clear(rookMobilityTotalTable);
    clear(rookMobilityFileTable);
    clear(rookMobilityRankTable);
    clear(rookMobilityKingFileTable);
    clear(rookMobilityKingDistanceTable);
    clear(bishopMobilityDiagonalTable);
    clear(bishopMobilityTotalTable);
    clear(lanceMobilityTable);
    clearMajorPieceTables();
    clearKingRelativeTables();
    clearNeighbourPairTables();
    clearKingEscapeTables();
    clearDropForkTable();
    clear(pawnBlockedTable);
    clear(knightBlockedTable);
    clear(pieceFileTable);
    clear(pawnFrontTable);
    clear(pawnFrontRankTable);
    clear(knightPawnThreatTable);
    clear(knightFrontPieceTable);
    clear(ownPawnFileTable);
    clear(pawnlessFileKingTable);
    clear(pawnlessFileKingRankTable);
    clear(pawnFileShapeTable);
    clear(oneSidedPawnFileTable);
    clear(pawnlessFileOppKingRankTable);
    clear(pawnlessFileOwnKingRankTable);
    clear(pawnlessFileKingFileTable);
    clear(pawnlessFileHandRankTable);
    clear(pawnlessFileHandFileTable);
    clear(pawnlessFileRankWeights);
    clear(pawnlessFileDistanceWeights);
    clear(pawnlessFileFileWeights);
    clear(pawnlessFileHandFileWeights);
    clear(pawnlessFileHandRankWeights);
    clear(pawnlessFileHandDistanceWeights);
    clear(pawnFileEdgeWeights);
    clear(pawnFileShapeWeights);
    clear(ownCountTable);
    clear(oppCountTable);
    clear(ownCountStepTable);
    clear(oppCountStepTable);
    clear(kingRanksTable);
    allGoldsValue = {};
    allMajorsValue = {};
    clear(kindPresenceTable);
    clear(ownCountWeights);
    clear(oppCountWeights);
    clear(countSlotBase);
    allGoldsWeight = {};
    allMajorsWeight = {};
    clear(silverForkTable);
    edgeFormationWeight = {};
    clear(attackPatternFileTable);
    clear(attackPatternRankTable);
    clear(attackPatternWeights);
    clear(safePatternTable);
    clear(safePatternFileTable);
    clear(safePatternRankTable);
    // Kept last: after a successful load the flag stays set until here, and a load called in the
    // meantime returns at once rather than filling tables that are still being cleared.
    forgetEvalDataLoaded();
}

}  // namespace vek
