/*
 * Describes the evaluation file as a table of blocks and loads one block at a time into the
 * feature tables. The rows in EVAL_BLOCKS give size, destination and storage kind; EVAL_FILE_ORDER
 * expands them into the sequence of reads, repeating the stage rows once per stage. loadEvalBlock
 * reads a block's values and writeBlock spreads them over the destination. Row order matters
 * beyond the file layout, because some rows add values from tables that earlier rows have filled.
 */
#include "eval/eval_blocks.h"

#include <array>

#include "board/piece.h"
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

namespace vek {

namespace {

using enum BlockKind;

// The row makers: a block's size follows from its destination, except for
// the set-ups, which name theirs.
constexpr std::span<StageValues> single(StageValues& entry) { return {&entry, 1}; }

constexpr EvalBlock copy(std::span<int32_t> t) { return {.kind = COPY, .size = uint32_t(t.size()), .plain = t}; }
// The base may be shorter than the table and is then repeated over it. Its own row must come
// earlier in the file order, since the sum is formed at load time.
constexpr EvalBlock copyPlusTable(std::span<int32_t> t, std::span<const int32_t> base) {
    return {.kind = COPY_PLUS_TABLE, .size = uint32_t(t.size()), .plain = t, .plainBase = base};
}
// The function receives the whole block and does its own layout, so the size given here must match
// what it reads.
constexpr EvalBlock setUp(uint32_t size, void (*f)(const Weights&)) {
    return {.kind = SET_UP, .size = size, .setUp = f};
}
// Holds one value per entry for a single stage; the stage comes from the file order, so the row is
// read once per stage.
constexpr EvalBlock oneStage(std::span<StageValues> t) {
    return {.kind = ONE_STAGE, .size = uint32_t(t.size()), .table = {t, {}}};
}
constexpr EvalBlock oneStagePlusPieceValue(std::span<StageValues> t) {
    return {.kind = ONE_STAGE_PLUS_PIECE_VALUE, .size = uint32_t(t.size()), .table = {t, {}}};
}
// The base is added within the same stage, so its row must precede this one inside the stage loop.
constexpr EvalBlock oneStagePlusTable(std::span<StageValues> t, std::span<const StageValues> base) {
    return {.kind = ONE_STAGE_PLUS_TABLE, .size = uint32_t(t.size()), .table = {t, {}}, .stageBase = base};
}
constexpr EvalBlock setUpWithStage(uint32_t size, void (*f)(const Weights&, int)) {
    return {.kind = SET_UP_WITH_STAGE, .size = size, .stageSetUp = f};
}
// One stage of a table whose stages are separate rows outside the stage loop. The row carries its
// stage itself, because the file order passes 0 for it.
constexpr EvalBlock splitStage(std::span<StageValues> t, int stage) {
    return {.kind = SPLIT_STAGE, .size = uint32_t(t.size()), .table = {t, {}}, .stage = stage};
}
// Four stages in one block. A second table continues the first: the two are read as one table of
// their joint length, so the stage stride is the sum of both sizes, not the size of either.
constexpr EvalBlock interleaved(std::span<StageValues> t, std::span<StageValues> second = {}) {
    return {.kind = INTERLEAVED, .size = uint32_t(4 * (t.size() + second.size())), .table = {t, second}};
}
// As interleaved, but entry source is added afterwards to the entries from first up to, not
// including, end. Source must lie outside that range, or it would be changed while still being
// added.
constexpr EvalBlock interleavedPlusEntry(std::span<StageValues> t, uint32_t first, uint32_t end, uint32_t source) {
    return {.kind = INTERLEAVED_PLUS_ENTRY,
            .size = uint32_t(4 * t.size()),
            .table = {t, {}},
            .addFirst = first,
            .addEnd = end,
            .addSource = source};
}
// The block has values for the full square table, though the loader takes just those below the
// diagonal.
constexpr EvalBlock antisymmetric(std::span<StageValues> t) {
    return {.kind = ANTISYMMETRIC, .size = uint32_t(4 * t.size()), .table = {t, {}}};
}
// The block has values for the full square table, though the loader takes just the diagonal and
// those above it.
constexpr EvalBlock symmetric(std::span<StageValues> t) {
    return {.kind = SYMMETRIC, .size = uint32_t(4 * t.size()), .table = {t, {}}};
}

// In file order; the stage-loop rows (blocks 8 to 31 of stage 0) stand once.
constexpr EvalBlock EVAL_BLOCKS[] = {
    {.kind = PIECE_VALUES, .size = 16, .plain = pieceValues},
    {.kind = KEPT_VECTOR, .size = NEIGHBOUR_PAIR_WEIGHT_COUNT},
    copy(kingAttackBase),
    copyPlusTable(kingAttackTable, kingAttackBase),
    setUp(KING_TWO_PIECE_WEIGHT_COUNT, setUpKingTwoPieceTable),
    copy(campFormationTable),
    copy(advancedKingTable),
    // The stage loop.
    oneStagePlusPieceValue(handCountValues),
    oneStage(kingAreaEffectRankBase),
    oneStage(pawnlessFileDistanceWeights),
    oneStage(single(pawnShortageValue)),
    oneStage(goldRetreatWeights),
    oneStage(silverRetreatWeights),
    oneStage(knightBlockedTable),
    oneStage(single(allMajorsWeight)),
    oneStage(kingEscapeSideWeights),
    oneStage(single(allGoldsWeight)),
    oneStage(pieceFileTable),
    oneStage(pieceRankValues),
    oneStage(kingCornerWeights),
    oneStage(handNonPawnTotalValues),
    oneStage(defenceForceBase),
    oneStagePlusTable(defenceForceValues, defenceForceBase),
    setUpWithStage(ROOK_MOBILITY_WEIGHT_COUNT, setUpRookMobilityTable),
    oneStage(bishopMobilityTotalTable),
    oneStage(lanceMobilityTable),
    oneStage(rookReachEmptyWeights),
    oneStage(bishopReachEmptyWeights),
    oneStage(pawnBlockedTable),
    oneStage(pawnlessFileRankWeights),
    oneStage(single(knightCheckBase)),
    // Blocks 104 to 204.
    splitStage(pieceKingWeights, 0),
    splitStage(pieceKingWeights, 1),
    splitStage(pieceKingWeights, 2),
    splitStage(pieceKingWeights, 3),
    interleaved(handPieceOffMoveTable, handPieceOnMoveTable),
    setUp(24960, setUpKingAreaEffectParts),
    interleaved(rookFilePawnTable),
    interleaved(rookReachRowBase),
    interleaved(bishopReachRowBase),
    setUp(HAND_KING_RANK_WEIGHT_COUNT, setUpHandKingRankTables),
    setUp(REACH_WEIGHT_COUNT, setUpRookReachTables),
    setUp(REACH_WEIGHT_COUNT, setUpBishopReachTables),
    interleaved(rookFileOppKingTable, rookFileOwnKingTable),
    interleaved(pawnFrontTable),
    interleaved(promotedFileTable),
    interleaved(pieceKingLooseWeights),
    interleaved(attackedPieceBase),
    interleaved(pieceRankKingRankWeights),
    interleaved(pawnFrontRankTable),
    interleaved(pawnlessFileFileWeights),
    interleaved(kingAdjacentPairTable),
    interleaved(kingAdjacentPairFileTable, kingAdjacentPairRankTable),
    setUp(108000, setUpKingAreaEffectTable),
    interleaved(bishopFrontRowBase),
    setUp(BISHOP_FRONT_KING_WEIGHT_COUNT, setUpBishopFrontKingTable),
    interleaved(knightCheckRankTable),
    interleaved(knightPawnThreatTable),
    interleaved(rookTargetDefenderTable),
    interleaved(pawnlessFileHandDistanceWeights),
    interleaved(pawnlessFileHandFileWeights),
    interleaved(pawnlessFileHandRankWeights),
    interleaved(knightFrontPieceTable),
    interleaved(kingNoSideEscapeFileWeights),
    interleaved(kingNoSideEscapeWeights),
    interleaved(kingRookBishopTable),
    interleaved(promotedKingRankTable),
    interleaved(attackForceWeights),
    setUp(10404, setUpAttackForceValues),
    setUp(ATTACKED_PIECE_WEIGHT_COUNT, setUpAttackedPieceTable),
    setUp(ATTACKER_PAIR_WEIGHT_COUNT, setUpAttackerPairTable),
    interleaved(countSlotBase),
    interleaved(kingEscapeShapeWeights),
    interleaved(kingEscapeWeights),
    interleaved(ownCountWeights),
    interleaved(oppCountWeights),
    // Entry 153 stands for a ray ending at the edge.
    interleavedPlusEntry(lanceTargetTable, 153, 154, 5049),
    setUp(12960, setUpKingReachTable),
    setUp(11700, setUpKingMobilityTable),
    interleaved(ownPawnFileTable),
    interleaved(kingGuardTable),
    setUp(KIND_PRESENCE_WEIGHT_COUNT, setUpKindPresenceTable),
    antisymmetric(handKindsTable),
    interleaved(attackPatternWeights),
    interleaved(attackPatternFileTable),
    setUp(ATTACK_PATTERN_RANK_WEIGHT_COUNT, setUpAttackPatternRankTable),
    interleaved(kingGuardCountTable),
    setUp(12960, setUpKingReachRookTable),
    setUp(12960, setUpKingReachBishopTables),
    interleaved(bishopDiagonalOwnTable),
    interleaved(bishopDiagonalOppTable),
    interleaved(bishopDiagonalAllTable),
    interleaved(kingAttackersTable),
    interleaved(silverPawnThreatWeights),
    interleaved(goldKnightThreatWeights),
    interleaved(rookMobilityTotalTable),
    interleaved(rookMobilityFileTable),
    interleaved(rookMobilityRankTable),
    interleaved(rookMobilityKingDistanceTable),
    interleaved(rookMobilityKingFileTable),
    interleaved(pinnedKindWeights),
    interleaved(pinnedDistanceWeights),
    interleaved(bishopMobilityDiagonalTable),
    interleaved(bishopsFacingTable),
    setUp(HAND_COMBINATION_WEIGHT_COUNT, [](const Weights& w) { setUpHandCombinationTable(w, handCombinationTable); }),
    setUp(HAND_COMBINATION_WEIGHT_COUNT,
          [](const Weights& w) { setUpHandCombinationTable(w, handCombinationExposedTable); }),
    interleaved(kingAttackersRankTable),
    setUp(ROOK_PAIR_RANK_WEIGHT_COUNT, setUpRookPairRankTable),
    interleaved(rooksFacingTable),
    interleaved(pinnedThreatWeights),
    interleaved(safePatternTable),
    interleaved(safePatternFileTable),
    interleaved(safePatternRankTable),
    interleaved(kingAreaBalanceTable),
    interleaved(goldSideWeights),
    interleaved(kingAreaBalanceRankTable),
    interleaved(rookTargetMobilityTable),
    interleaved(bishopFrontFileTable),
    interleaved(pawnFileEdgeWeights),
    interleaved(pawnFileShapeWeights),
    interleaved(silverForkTable),
    setUp(4 * 2 * DROP_FORK_TABLE_SIZE, setUpDropForkTable),
    interleaved(bishopDropTargetValues),
    setUp(4096, setUpKnightForkTable),
    symmetric(threatPairValues),
    interleaved(exposedPieceTable),
    interleaved(single(edgeFormationWeight)),
    interleaved(rookSilverKnightTable),
    interleaved(bishopSilverKnightTable),
    interleavedPlusEntry(rookBishopForkTable, 1, 2048, 0),
    interleaved(discoveredAttackTable),
    interleaved(zoneControlMoreValues, zoneControlFirstValues),
};

constexpr int ROW_COUNT = int(std::size(EVAL_BLOCKS));

// Expands the rows into reads at compile time. A run of stage rows is repeated as a whole per
// stage, not row by row: the 24 stage rows, rows 7 to 30, fill steps 7 to 30 for stage 0, then 31
// to 54 for stage 1, and so on through step 102.
constexpr std::array<EvalBlockStep, EVAL_BLOCK_COUNT> EVAL_FILE_ORDER = [] {
    std::array<EvalBlockStep, EVAL_BLOCK_COUNT> order{};
    int n = 0;
    for (int row = 0; row < ROW_COUNT;) {
        if (!readInStageLoop(EVAL_BLOCKS[row].kind)) {
            order[n++] = {uint16_t(row++), 0};
            continue;
        }
        // Finds the end of the run, so that the stage loop below covers these rows together.
        int end = row;
        while (end < ROW_COUNT && readInStageLoop(EVAL_BLOCKS[end].kind)) ++end;
        for (int s = 0; s < STAGE_COUNT; ++s)
            for (int r = row; r < end; ++r) order[n++] = {uint16_t(r), uint8_t(s)};
        row = end;
    }
    return order;
}();

// Counts a stage row once per stage, because it goes through the steps and not the rows.
constexpr uint32_t fileValueCount() {
    uint32_t total = 0;
    for (const EvalBlockStep& step : EVAL_FILE_ORDER) total += EVAL_BLOCKS[step.row].size;
    return total;
}
// A row with a wrong size, or a table whose length changes, stops the build here instead of
// shifting the blocks read after it.
static_assert(fileValueCount() == EVAL_FILE_VALUE_COUNT);
// If EVAL_BLOCK_COUNT were too large, the unfilled steps at the end would still name row 0 and
// fail this check; if too small, the write past the array would not compile.
static_assert(EVAL_FILE_ORDER.back().row == ROW_COUNT - 1, "every row is in the file order");

// Entry k of a four-stage table stored stage after stage, D entries a stage.
StageValues interleavedEntry(const Weights& v, std::size_t D, std::size_t k) {
    // With D 512, entry 3 is made from v[3], v[515], v[1027] and v[1539].
    return stageValuesAt(v, uint32_t(D), uint32_t(k));
}

// Spreads the values of one block over its destination. v must hold b.size values; stage matters
// for the kinds read in the stage loop and is replaced for SPLIT_STAGE.
void writeBlock(const EvalBlock& b, const Weights& v, int stage) {
    const StageTable& t = b.table;
    switch (b.kind) {
        case PIECE_VALUES:
            // The king's slot takes the constant, and the value in the file is ignored.
            for (std::size_t k = 0; k < b.plain.size(); ++k) b.plain[k] = k == KING ? KING_VALUE : v[k];
            break;
        case KEPT_VECTOR:
            // Handled in loadEvalBlock, which returns before coming here.
            break;
        case COPY:
            for (std::size_t k = 0; k < b.plain.size(); ++k) b.plain[k] = v[k];
            break;
        case COPY_PLUS_TABLE:
            // The remainder repeats the base: with a base of 100 entries, entry 205 would add base
            // entry 5.
            for (std::size_t k = 0; k < b.plain.size(); ++k) b.plain[k] = v[k] + b.plainBase[k % b.plainBase.size()];
            break;
        case SET_UP:
            b.setUp(v);
            break;
        case ONE_STAGE:
        case SPLIT_STAGE:
            if (b.kind == SPLIT_STAGE) stage = b.stage;
            for (std::size_t k = 0; k < t.size(); ++k) t[k].stages[stage] = v[k];
            break;
        case ONE_STAGE_PLUS_PIECE_VALUE:
            // k is a piece number here, so pieces of one kind share the same addend. pieceValues
            // must already be loaded, which its place as the first row ensures.
            for (std::size_t k = 0; k < t.size(); ++k) t[k].stages[stage] = v[k] + pieceValues[PIECE_KIND_BY_NUMBER[k]];
            break;
        case ONE_STAGE_PLUS_TABLE:
            for (std::size_t k = 0; k < t.size(); ++k)
                t[k].stages[stage] = v[k] + b.stageBase[k % b.stageBase.size()].stages[stage];
            break;
        case SET_UP_WITH_STAGE:
            b.stageSetUp(v, stage);
            break;
        case INTERLEAVED:
        case INTERLEAVED_PLUS_ENTRY:
            for (std::size_t k = 0; k < t.size(); ++k) t[k] = interleavedEntry(v, t.size(), k);
            // Runs after the whole table is written, so the source is complete. For the lance
            // table this adds entry 5049 to entry 153 alone; for the rook-bishop forks, entry 0 to
            // entries 1 to 2047.
            for (std::size_t k = b.addFirst; k < b.addEnd; ++k) t[k] += t[b.addSource];
            break;
        case ANTISYMMETRIC:
            for (std::size_t i = 0; i < 128; ++i) {
                // 129 * i is 128 * i + i, the diagonal, which must be zero for an entry to equal
                // its own negative.
                t[129 * i] = {};
                for (std::size_t j = 0; j < i; ++j) {
                    t[128 * i + j] = interleavedEntry(v, t.size(), 128 * i + j);
                    // For i 2 and j 1, entry 257 comes from the file and entry 130 becomes its
                    // negative.
                    t[128 * j + i] = -t[128 * i + j];
                }
            }
            break;
        case SYMMETRIC:
            // For i 1 and j 2, entry 514 is read and also stored at 1025; the file's own value for
            // 1025 is not used.
            for (std::size_t i = 0; i < 512; ++i)
                for (std::size_t j = i; j < 512; ++j)
                    t[512 * i + j] = t[512 * j + i] = interleavedEntry(v, t.size(), 512 * i + j);
            break;
    }
}

}  // namespace

std::span<const EvalBlock> evalBlocks() { return EVAL_BLOCKS; }

std::span<const EvalBlockStep> evalFileOrder() { return EVAL_FILE_ORDER; }

// Reads block.size values and returns that count. The reader is given no position, so blocks must
// be requested in the order of evalFileOrder, with the stage from the same step.
uint32_t loadEvalBlock(WeightFileReader& reader, const EvalBlock& block, int stage) {
    if (block.kind == KEPT_VECTOR) {
        // Read straight into the vector that the neighbour-pair feature keeps.
        Weights& w = neighbourPairWeights();
        // Sized before the read, because the vector's length tells the reader how much to take.
        w = Weights(block.size);
        reader.read(w);
        // Must come before the tables are built, so that they are made from the cleared weights.
        clearSelfSymmetricPairWeights(w);
        buildNeighbourPairValueTables(w);
        return block.size;
    }
    // This buffer is gone on return, so a set-up function must copy what it needs and keep no
    // reference to it.
    Weights values(block.size);
    reader.read(values);
    writeBlock(block, values, stage);
    return block.size;
}

}  // namespace vek
