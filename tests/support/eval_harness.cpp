#include "support/eval_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <sstream>
#include <vector>

#include "board/make_move.h"
#include "board/move_text.h"
#include "eval/drop_forks.h"
#include "eval/edge_formation.h"
#include "eval/evaluation_tables.h"
#include "eval/hand_mobility.h"
#include "eval/king_area.h"
#include "eval/king_area_patterns.h"
#include "eval/king_escape.h"
#include "eval/king_forces.h"
#include "eval/king_relative.h"
#include "eval/king_threats.h"
#include "eval/major_pieces.h"
#include "eval/neighbour_pairs.h"
#include "eval/pawn_features.h"
#include "eval/pawn_files.h"
#include "eval/piece_counts.h"
#include "eval/progress_tables.h"
#include "eval/silver_forks.h"
#include "eval/weights.h"
#include "eval/update_eval.h"
#include "support/board_fixtures.h"
#include "support/reference_rules.h"
#include "support/state_compare.h"

namespace evaltest {

using namespace vek;

namespace {

int32_t seededWeight(std::mt19937& rng) { return std::uniform_int_distribution<int32_t>(-3000, 3000)(rng); }

void fill(int32_t& entry, std::mt19937& rng) { entry = seededWeight(rng); }

void fill(StageValues& entry, std::mt19937& rng) {
    for (int32_t& v : entry.stages) v = seededWeight(rng);
}

template <typename T, std::size_t N>
void fill(T (&table)[N], std::mt19937& rng) {
    for (T& entry : table) fill(entry, rng);
}

void fill(Weights& weights, std::mt19937& rng) {
    for (int16_t* w = weights.begin; w != weights.end; ++w) *w = int16_t(seededWeight(rng));
}

Weights randomWeights(uint32_t count, std::mt19937& rng) {
    Weights weights(count);
    fill(weights, rng);
    return weights;
}

void seedNeighbourPairWeights(std::mt19937& rng) {
    Weights& weights = neighbourPairWeights();
    fill(weights, rng);
    clearSelfSymmetricPairWeights(weights);
    buildNeighbourPairValueTables(weights);
    setUpKingTwoPieceTable(randomWeights(KING_TWO_PIECE_WEIGHT_COUNT, rng));
}

void seedKingEscapeWeights(std::mt19937& rng) {
    fill(kingEscapeWeights, rng);
    fill(kingEscapeShapeWeights, rng);
    fill(kingEscapeSideWeights, rng);
    fill(kingNoSideEscapeFileWeights, rng);
    fill(kingNoSideEscapeWeights, rng);
    fill(kingCornerWeights, rng);
    setUpKingEscapeTables();
}

template <typename T, std::size_t N, std::size_t M>
void fill(T (&table)[N][M], std::mt19937& rng) {
    for (auto& row : table) fill(row, rng);
}

void seedKingThreatWeights(std::mt19937& rng) {
    setUpKnightForkTable(randomWeights(4096, rng));
    fill(knightCheckBase, rng);
    fill(knightCheckRankTable, rng);
    fill(exposedPieceTable, rng);
    fill(discoveredAttackTable, rng);
    fill(promotedFileTable, rng);
    fill(promotedKingRankTable, rng);
    fill(campFormationTable, rng);
    fill(advancedKingTable, rng);
}

void seedHandMobilityWeights(std::mt19937& rng) {
    setUpHandCombinationTable(randomWeights(HAND_COMBINATION_WEIGHT_COUNT, rng), handCombinationTable);
    setUpHandCombinationTable(randomWeights(HAND_COMBINATION_WEIGHT_COUNT, rng), handCombinationExposedTable);
    fill(handPieceOnMoveTable, rng);
    fill(handPieceOffMoveTable, rng);
    setUpHandKingRankTables(randomWeights(HAND_KING_RANK_WEIGHT_COUNT, rng));
    // Antisymmetric, as eval.bin loads it: the colour mirror negates the term.
    for (int i = 0; i < 128; ++i) {
        handKindsTable[129 * i] = {};
        for (int j = 0; j < i; ++j) {
            fill(handKindsTable[128 * i + j], rng);
            handKindsTable[128 * j + i] = -handKindsTable[128 * i + j];
        }
    }
    for (int stage = 0; stage < STAGE_COUNT; ++stage)
        setUpRookMobilityTable(randomWeights(ROOK_MOBILITY_WEIGHT_COUNT, rng), stage);
    fill(rookMobilityTotalTable, rng);
    fill(rookMobilityFileTable, rng);
    fill(rookMobilityRankTable, rng);
    fill(rookMobilityKingFileTable, rng);
    fill(rookMobilityKingDistanceTable, rng);
    fill(bishopMobilityDiagonalTable, rng);
    fill(bishopMobilityTotalTable, rng);
    fill(lanceMobilityTable, rng);
}

// Needs the piece-king rank weights first: the king-rank table is derived from them.
void seedPawnAndCountWeights(std::mt19937& rng) {
    fill(pawnBlockedTable, rng);
    fill(knightBlockedTable, rng);
    fill(pieceFileTable, rng);
    fill(pawnFrontTable, rng);
    fill(pawnFrontRankTable, rng);
    fill(knightPawnThreatTable, rng);
    fill(knightFrontPieceTable, rng);
    fill(ownPawnFileTable, rng);

    fill(pawnlessFileRankWeights, rng);
    fill(pawnlessFileDistanceWeights, rng);
    fill(pawnlessFileFileWeights, rng);
    fill(pawnlessFileHandFileWeights, rng);
    fill(pawnlessFileHandRankWeights, rng);
    fill(pawnlessFileHandDistanceWeights, rng);
    fill(pawnFileEdgeWeights, rng);
    fill(pawnFileShapeWeights, rng);
    setUpPawnFileTables();

    fill(ownCountWeights, rng);
    fill(oppCountWeights, rng);
    fill(countSlotBase, rng);
    fill(allGoldsWeight, rng);
    fill(allMajorsWeight, rng);
    setUpPieceCountTables();
    setUpKindPresenceTable(randomWeights(KIND_PRESENCE_WEIGHT_COUNT, rng));

    fill(silverForkTable, rng);
    fill(edgeFormationWeight, rng);

    fill(attackPatternWeights, rng);
    fill(attackPatternFileTable, rng);
    setUpAttackPatternRankTable(randomWeights(ATTACK_PATTERN_RANK_WEIGHT_COUNT, rng));
    fill(safePatternTable, rng);
    fill(safePatternFileTable, rng);
    fill(safePatternRankTable, rng);
}

}  // namespace

void seedEvaluationWeights(uint32_t seed) {
    std::mt19937 rng(seed);
    fill(handCountValues, rng);
    fill(handNonPawnTotalValues, rng);
    fill(pieceRankValues, rng);
    fill(pawnShortageValue, rng);
    fill(bishopDropTargetValues, rng);
    fill(attackForceWeights, rng);
    setUpAttackForceValues(randomWeights(10404, rng));
    fill(defenceForceValues, rng);
    fill(kingAttackTable, rng);
    seedNeighbourPairWeights(rng);
    seedKingEscapeWeights(rng);
    setUpDropForkTable(randomWeights(4 * 2 * DROP_FORK_TABLE_SIZE, rng));
    // Major pieces: the set-ups after their sources, as eval.bin loads them.
    fill(rookFileOppKingTable, rng);
    fill(rookFileOwnKingTable, rng);
    fill(rookFilePawnTable, rng);
    fill(rookTargetDefenderTable, rng);
    fill(rookTargetMobilityTable, rng);
    fill(bishopFrontRowBase, rng);
    setUpBishopFrontKingTable(randomWeights(BISHOP_FRONT_KING_WEIGHT_COUNT, rng));
    fill(bishopFrontFileTable, rng);
    fill(bishopDiagonalOwnTable, rng);
    fill(bishopDiagonalOppTable, rng);
    fill(bishopDiagonalAllTable, rng);
    fill(bishopsFacingTable, rng);
    fill(rooksFacingTable, rng);
    setUpRookPairRankTable(randomWeights(ROOK_PAIR_RANK_WEIGHT_COUNT, rng));
    fill(rookSilverKnightTable, rng);
    fill(bishopSilverKnightTable, rng);
    fill(rookBishopForkTable, rng);
    fill(kingRookBishopTable, rng);
    fill(rookReachEmptyWeights, rng);
    fill(rookReachRowBase, rng);
    setUpRookReachTables(randomWeights(REACH_WEIGHT_COUNT, rng));
    fill(bishopReachEmptyWeights, rng);
    fill(bishopReachRowBase, rng);
    setUpBishopReachTables(randomWeights(REACH_WEIGHT_COUNT, rng));

    // The progress tables as its loader would leave them, random throughout.
    ProgressTables& p = progressTables;
    fill(p.handPieceWeights, rng);
    fill(p.facingPawnWeights, rng);
    fill(p.handPresenceValues, rng);
    fill(p.kingAreaDiffWeights, rng);
    fill(p.kingWindowValues, rng);
    fill(p.progressPieceKingWeights, rng);
    fill(p.dangerFileWeights, rng);
    fill(p.dangerRankWeights, rng);
    fill(p.threatPairWeights, rng);
    fill(p.zoneControlWeights, rng);
    fill(threatPairValues, rng);
    fill(zoneControlFirstValues, rng);
    fill(zoneControlMoreValues, rng);
    progressMax = 97;

    // The king tables through their set-ups, in the loader's order.
    fill(kingAreaEffectRankBase, rng);
    setUpKingAreaEffectParts(randomWeights(24960, rng));
    setUpKingAreaEffectTable(randomWeights(108000, rng));
    setUpKingReachTable(randomWeights(12960, rng));
    setUpKingMobilityTable(randomWeights(11700, rng));
    setUpKingReachRookTable(randomWeights(12960, rng));
    setUpKingReachBishopTables(randomWeights(12960, rng));
    seedKingThreatWeights(rng);
    seedHandMobilityWeights(rng);

    // King-relative and king-area tables: the loaded ones, then the set-ups
    // and copies in the loader's order.
    fill(pieceValues, rng);
    pieceValues[KING] = KING_VALUE;
    fill(pieceKingWeights, rng);
    fill(pieceKingLooseWeights, rng);
    fill(pieceRankKingRankWeights, rng);
    fill(attackedPieceBase, rng);
    setUpAttackedPieceTable(randomWeights(ATTACKED_PIECE_WEIGHT_COUNT, rng));
    setUpAttackerPairTable(randomWeights(ATTACKER_PAIR_WEIGHT_COUNT, rng));
    fill(lanceTargetTable, rng);
    fill(pinnedKindWeights, rng);
    fill(pinnedThreatWeights, rng);
    fill(pinnedDistanceWeights, rng);
    fill(silverRetreatWeights, rng);
    fill(silverPawnThreatWeights, rng);
    fill(goldRetreatWeights, rng);
    fill(goldSideWeights, rng);
    fill(goldKnightThreatWeights, rng);
    fill(kingAdjacentPairTable, rng);
    fill(kingAdjacentPairFileTable, rng);
    fill(kingAdjacentPairRankTable, rng);
    fill(kingAttackersTable, rng);
    fill(kingAttackersRankTable, rng);
    fill(kingAreaBalanceTable, rng);
    fill(kingAreaBalanceRankTable, rng);
    fill(kingGuardTable, rng);
    fill(kingGuardCountTable, rng);
    copyGoldTables();
    std::copy(std::begin(silverPawnThreatWeights), std::end(silverPawnThreatWeights), silverPawnThreatTable);
    std::copy(std::begin(silverRetreatWeights), std::end(silverRetreatWeights), silverRetreatTable);
    setUpPieceKingTables();
    setUpPinnedPieceTable();
    seedPawnAndCountWeights(rng);
}

SeededWeights::~SeededWeights() { clearEvaluationTables(); }

ClearedTables::ClearedTables() { clearEvaluationTables(); }
ClearedTables::~ClearedTables() { clearEvaluationTables(); }

void makeMoveWithEvaluation(const BoardState& parent, const OpenMidEndingEval& parentEval, Move move,
                            BoardState& child, OpenMidEndingEval& childEval) {
    child = parent;
    child.previousState = const_cast<BoardState*>(&parent);  // the search links its own mutable boards
    makeMove(child, move);
    fixtures::expectConsistentInDebug(child);
    childEval = parentEval;
    childEval.progressLink = &parentEval;
    childEval.sideToMove = opponent(childEval.sideToMove);
    updateEvalAfterMove(childEval, child, move);
}

std::string featureEntryName(FeatureEntry entry) {
    using enum FeatureEntry;
    switch (entry) {
        case KING_ESCAPE_BLACK: return "KING_ESCAPE_BLACK";
        case KING_ESCAPE_WHITE: return "KING_ESCAPE_WHITE";
        case KING_AREA_EFFECTS_BLACK: return "KING_AREA_EFFECTS_BLACK";
        case KING_AREA_EFFECTS_WHITE: return "KING_AREA_EFFECTS_WHITE";
        case KING_AREA_ATTACK_PATTERN_BLACK: return "KING_AREA_ATTACK_PATTERN_BLACK";
        case KING_AREA_ATTACK_PATTERN_WHITE: return "KING_AREA_ATTACK_PATTERN_WHITE";
        case KING_ROOK_BISHOP_BLACK: return "KING_ROOK_BISHOP_BLACK";
        case KING_ROOK_BISHOP_WHITE: return "KING_ROOK_BISHOP_WHITE";
        case ATTACKED_PIECES_BLACK_KING_BLACK_TO_MOVE: return "ATTACKED_PIECES_BLACK_KING_BLACK_TO_MOVE";
        case ATTACKED_PIECES_BLACK_KING_WHITE_TO_MOVE: return "ATTACKED_PIECES_BLACK_KING_WHITE_TO_MOVE";
        case ATTACKED_PIECES_WHITE_KING_WHITE_TO_MOVE: return "ATTACKED_PIECES_WHITE_KING_WHITE_TO_MOVE";
        case ATTACKED_PIECES_WHITE_KING_BLACK_TO_MOVE: return "ATTACKED_PIECES_WHITE_KING_BLACK_TO_MOVE";
        case HAND_PIECE_ORDER_BLACK_TO_MOVE: return "HAND_PIECE_ORDER_BLACK_TO_MOVE";
        case HAND_PIECE_ORDER_WHITE_TO_MOVE: return "HAND_PIECE_ORDER_WHITE_TO_MOVE";
        case ATTACKER_PAIRS_BLACK_TO_MOVE: return "ATTACKER_PAIRS_BLACK_TO_MOVE";
        case ATTACKER_PAIRS_WHITE_TO_MOVE: return "ATTACKER_PAIRS_WHITE_TO_MOVE";
        case FORKS_BLACK_TO_MOVE: return "FORKS_BLACK_TO_MOVE";
        case FORKS_WHITE_TO_MOVE: return "FORKS_WHITE_TO_MOVE";
        case PIECE_KING_BLACK: return "PIECE_KING_BLACK";
        case PIECE_KING_WHITE: return "PIECE_KING_WHITE";
        case PIECE_COUNTS_BLACK_KING: return "PIECE_COUNTS_BLACK_KING";
        case PIECE_COUNTS_WHITE_KING: return "PIECE_COUNTS_WHITE_KING";
        case PIECE_COUNT_ADJUSTMENTS: return "PIECE_COUNT_ADJUSTMENTS";
        case PIECE_RANKS: return "PIECE_RANKS";
        case PIECE_FILES: return "PIECE_FILES";
        case HAND_PIECES: return "HAND_PIECES";
        case COMBINED: return "COMBINED";
        case PAWN_BLOCKED: return "PAWN_BLOCKED";
        case ROOK_MOBILITY: return "ROOK_MOBILITY";
        case BISHOP_MOBILITY: return "BISHOP_MOBILITY";
        case LANCE_MOBILITY: return "LANCE_MOBILITY";
        case KNIGHT_BLOCKED: return "KNIGHT_BLOCKED";
        case PAWN_FILES: return "PAWN_FILES";
        case PROMOTED_PIECES: return "PROMOTED_PIECES";
        case ROOK_FILES: return "ROOK_FILES";
        case ROOK_REACH: return "ROOK_REACH";
        case BISHOP_REACH: return "BISHOP_REACH";
        case BISHOP_FRONT: return "BISHOP_FRONT";
        case KING_ADJACENT_PAIRS: return "KING_ADJACENT_PAIRS";
        case ROOK_TARGETS: return "ROOK_TARGETS";
        case HAND_COMBINATION: return "HAND_COMBINATION";
        case HAND_KING_RANKS: return "HAND_KING_RANKS";
        case KNIGHT_CHECKS: return "KNIGHT_CHECKS";
        case KNIGHT_PAWN_THREATS: return "KNIGHT_PAWN_THREATS";
        case PAWN_FRONTS: return "PAWN_FRONTS";
        case LANCE_TARGETS: return "LANCE_TARGETS";
        case OWN_PAWN_FILES: return "OWN_PAWN_FILES";
        case BISHOP_KING_DIAGONALS: return "BISHOP_KING_DIAGONALS";
        case ROOK_SILVER_KNIGHT: return "ROOK_SILVER_KNIGHT";
        case BISHOP_SILVER_KNIGHT: return "BISHOP_SILVER_KNIGHT";
    }
    return "entry " + std::to_string(int(entry));
}

namespace {

// Collects the comparisons in field order and keeps the first that fails.
class Comparison {
public:
    template <typename T>
    void check(const std::string& name, const T& updated, const T& rebuilt) {
        if (!difference.empty() || updated == rebuilt) return;
        std::ostringstream os;
        os << name << ": updated " << text(updated) << ", rebuilt " << text(rebuilt);
        difference = os.str();
    }
    template <typename T, std::size_t N>
    void checkEach(const std::string& name, const T (&updated)[N], const T (&rebuilt)[N]) {
        for (std::size_t i = 0; i < N; ++i) check(name + "[" + std::to_string(i) + "]", updated[i], rebuilt[i]);
    }
    template <typename T, std::size_t N, std::size_t M>
    void checkEach(const std::string& name, const T (&updated)[N][M], const T (&rebuilt)[N][M]) {
        for (std::size_t i = 0; i < N; ++i) checkEach(name + "[" + std::to_string(i) + "]", updated[i], rebuilt[i]);
    }

    std::string difference;

private:
    static std::string text(const StageValues& v) {
        std::ostringstream os;
        os << v;
        return os.str();
    }
    static std::string text(const SquareSet& s) {
        std::ostringstream os;
        os << '{' << s.low << ',' << s.high << '}';
        return os.str();
    }
    template <typename T>
    static std::string text(const T& v) {
        return std::to_string(+v);
    }
};

}  // namespace

std::string firstDifference(const OpenMidEndingEval& u, const OpenMidEndingEval& r) {
    Comparison c;
    const NewProgress& pu = u.progress;
    const NewProgress& pr = r.progress;
    c.checkEach("progress.threatValues", pu.threatValues, pr.threatValues);
    c.check("progress.zoneControlValues", pu.zoneControlValues, pr.zoneControlValues);
    c.check("progress.commonTerm", pu.commonTerm, pr.commonTerm);
    c.checkEach("progress.kingAreaTerm", pu.kingAreaTerm, pr.kingAreaTerm);
    c.checkEach("progress.kingDangerTerm", pu.kingDangerTerm, pr.kingDangerTerm);
    c.checkEach("progress.handPresence", pu.handPresence, pr.handPresence);
    c.check("progress.facingPawnFiles", pu.facingPawnFiles, pr.facingPawnFiles);
    c.checkEach("progress.zoneControlKind", pu.zoneControlKind, pr.zoneControlKind);
    c.checkEach("progress.zoneControlCount", pu.zoneControlCount, pr.zoneControlCount);
    c.checkEach("progress.threatCodes", pu.threatCodes, pr.threatCodes);
    c.checkEach("progress.kingAreaStrongAttackers", pu.kingAreaStrongAttackers, pr.kingAreaStrongAttackers);
    c.checkEach("progress.kingAreaEffects", pu.kingAreaEffects, pr.kingAreaEffects);
    c.checkEach("progress.kingAreaAttackSum", pu.kingAreaAttackSum, pr.kingAreaAttackSum);
    c.checkEach("progress.kingAreaDefenceSum", pu.kingAreaDefenceSum, pr.kingAreaDefenceSum);
    c.checkEach("progress.kingAreaAttackedRows", pu.kingAreaAttackedRows, pr.kingAreaAttackedRows);
    c.checkEach("progress.kingAreaSafeRows", pu.kingAreaSafeRows, pr.kingAreaSafeRows);
    for (int k = 0; k < FEATURE_ENTRY_COUNT; ++k) {
        const FeatureEntry entry = FeatureEntry(k);
        c.check(featureEntryName(entry), u[entry], r[entry]);
    }
    c.checkEach("knightThreatSets", u.knightThreatSets, r.knightThreatSets);
    c.checkEach("effectedSnapshot", u.effectedSnapshot, r.effectedSnapshot);
    c.checkEach("effectedNonPawnSnapshot", u.effectedNonPawnSnapshot, r.effectedNonPawnSnapshot);
    c.checkEach("kingTwoPieceValues", u.kingTwoPieceValues, r.kingTwoPieceValues);
    c.checkEach("handNonPawnCount", u.handNonPawnCount, r.handNonPawnCount);
    c.checkEach("kingGuardCounts", u.kingGuardCounts, r.kingGuardCounts);
    c.checkEach("pieceCounts", u.pieceCounts, r.pieceCounts);
    c.checkEach("boardPieceCounts", u.boardPieceCounts, r.boardPieceCounts);
    c.check("kingAttackValue", u.kingAttackValue, r.kingAttackValue);
    c.check("neighbourPairValue", u.neighbourPairValue, r.neighbourPairValue);
    c.check("cachedValue", u.cachedValue, r.cachedValue);
    c.check("sideToMove", int(u.sideToMove), int(r.sideToMove));
    c.check("pieceKindMask", u.pieceKindMask, r.pieceKindMask);
    c.checkEach("kingSafetyBytes", u.kingSafetyBytes, r.kingSafetyBytes);
    return c.difference;
}

void expectUpdatesMatchRebuild(const std::string& start, int games, int maxPlies, unsigned seed,
                               GameMoveCounts* counts) {
    std::mt19937 rng(seed);
    for (int g = 0; g < games; ++g) {
        // Stable slots, as the search's stacks: every child links back to its parent.
        std::vector<BoardState> states(maxPlies + 1);
        std::vector<OpenMidEndingEval> evals(maxPlies + 1);
        states[0] = fixtures::position(start);
        buildEvaluation(evals[0], states[0]);
        std::string line;
        for (int ply = 0; ply < maxPlies; ++ply) {
            const std::vector<Move> moves = ref::legalEngineMoves(states[ply]);
            if (moves.empty()) break;
            const Move m = moves[std::uniform_int_distribution<size_t>(0, moves.size() - 1)(rng)];
            makeMoveWithEvaluation(states[ply], evals[ply], m, states[ply + 1], evals[ply + 1]);
            if (counts) {
                const int mover = sideIndex(m.side());
                ++counts->moves[mover];
                counts->captures[mover] += m.isCapture();
                counts->promotions[mover] += m.isPromotion();
                counts->drops[mover] += m.isDrop();
                counts->kingMoves[mover] += m.kindAfterMove() == KING;
            }
            line += ' ';
            line += moveToUsi(m);

            OpenMidEndingEval rebuilt;
            buildEvaluation(rebuilt, states[ply + 1]);
            const std::string difference = firstDifference(evals[ply + 1], rebuilt);
            if (!difference.empty()) {
                ADD_FAILURE() << start << " game " << g << " ply " << ply << " after " << moveToUsi(m) << ": "
                              << difference << "\n  moves:" << line;
                return;
            }
            if (evaluationValue(evals[ply + 1]) != evaluationValue(rebuilt)) {
                ADD_FAILURE() << start << " game " << g << " ply " << ply << " after " << moveToUsi(m)
                              << ": the values differ\n  moves:" << line;
                return;
            }
        }
    }
}

}  // namespace evaltest
