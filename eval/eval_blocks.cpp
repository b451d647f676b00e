/*
 * Describes the weight file as a table of rows, each giving a block's size, its destination and
 * the way its values are stored, and loads one block at a time. A compile-time pass turns the rows
 * into the file's reading order, repeating the stage-loop rows once for each stage. A caller walks
 * evalFileOrder, looks up each step's row in evalBlocks and hands it with the step's stage to
 * loadEvalBlock, which reads the values and passes them to writeBlock. The order is binding,
 * because some blocks are added to tables that earlier blocks have filled.
 */
#include "eval/eval_blocks.h"

#include <array>

#include "board/piece.h"
#include "eval/evaluation_tables.h"

namespace vek {

namespace {

using enum BlockKind;

using E = EvalTables;
using Plain = TableRef<int32_t>;
using Stages = TableRef<StageValues>;

// The row makers: a block's size follows from its destination, except for
// the set-ups, which name theirs.
constexpr EvalBlock copy(Plain t) { return {.kind = COPY, .size = uint32_t(t.size()), .plain = t}; }
// The base may be shorter than t and is then repeated along it. Its own row has to come earlier in
// the file.
constexpr EvalBlock copyPlusTable(Plain t, Plain base) {
    return {.kind = COPY_PLUS_TABLE, .size = uint32_t(t.size()), .plain = t, .plainBase = base};
}
// The destination is known only to f, so the size must be given by hand and match the number of
// values in the file; a wrong one would shift the start of every later block.
constexpr EvalBlock setUp(uint32_t size, void (*f)(const Weights&)) {
    return {.kind = SET_UP, .size = size, .setUp = f};
}
// The size is not multiplied by four: each reading of the row brings one value per entry, for one
// stage.
constexpr EvalBlock oneStage(Stages t) { return {.kind = ONE_STAGE, .size = uint32_t(t.size()), .table = {t, {}}}; }
constexpr EvalBlock oneStagePlusPieceValue(Stages t) {
    return {.kind = ONE_STAGE_PLUS_PIECE_VALUE, .size = uint32_t(t.size()), .table = {t, {}}};
}
constexpr EvalBlock oneStagePlusTable(Stages t, Stages base) {
    return {.kind = ONE_STAGE_PLUS_TABLE, .size = uint32_t(t.size()), .table = {t, {}}, .stageBase = base};
}
constexpr EvalBlock setUpWithStage(uint32_t size, void (*f)(const Weights&, int)) {
    return {.kind = SET_UP_WITH_STAGE, .size = size, .stageSetUp = f};
}
// The stage is fixed in the row, so four separate rows fill the four stages of one table outside
// the stage loop.
constexpr EvalBlock splitStage(Stages t, int stage) {
    return {.kind = SPLIT_STAGE, .size = uint32_t(t.size()), .table = {t, {}}, .stage = stage};
}
// Two tables can share a block. They are then stored as one table with the second behind the
// first, within each stage. With 10 and 6 entries the block has 64 values, and entry 2 of the
// second table is entry 12 of the whole, at values 12, 28, 44 and 60.
constexpr EvalBlock interleaved(Stages t, Stages second = {}) {
    return {.kind = INTERLEAVED, .size = uint32_t(4 * (t.size() + second.size())), .table = {t, second}};
}
// Adds entry source to each entry from first up to but not including end. The source must lie
// outside that range, or it would be added to itself and the entries after it would get the
// doubled value.
constexpr EvalBlock interleavedPlusEntry(Stages t, uint32_t first, uint32_t end, uint32_t source) {
    return {.kind = INTERLEAVED_PLUS_ENTRY,
            .size = uint32_t(4 * t.size()),
            .table = {t, {}},
            .addFirst = first,
            .addEnd = end,
            .addSource = source};
}
// The size covers the full square of 128 by 128 entries, although writeBlock uses only the values
// below the diagonal; the others still take up room in the file and have to be read past.
constexpr EvalBlock antisymmetric(Stages t) {
    return {.kind = ANTISYMMETRIC, .size = uint32_t(4 * t.size()), .table = {t, {}}};
}
// Sized like the antisymmetric block, but for 512 by 512 entries, of which writeBlock uses the
// diagonal and the values above it.
constexpr EvalBlock symmetric(Stages t) {
    return {.kind = SYMMETRIC, .size = uint32_t(4 * t.size()), .table = {t, {}}};
}

// In file order; the stage-loop rows (blocks 8 to 31 of stage 0) stand once.
constexpr EvalBlock EVAL_BLOCKS[] = {
    {.kind = PIECE_VALUES, .size = 16, .plain = tableRef<&E::pieceValues>},
    {.kind = KEPT_VECTOR, .size = NEIGHBOUR_PAIR_WEIGHT_COUNT},
    copy(tableRef<&E::kingAttackBase>),
    copyPlusTable(tableRef<&E::kingAttackTable>, tableRef<&E::kingAttackBase>),
    setUp(KING_TWO_PIECE_WEIGHT_COUNT, setUpKingTwoPieceTable),
    copy(tableRef<&E::campFormationTable>),
    copy(tableRef<&E::advancedKingTable>),
    // The stage loop.
    oneStagePlusPieceValue(tableRef<&E::handCountValues>),
    oneStage(tableRef<&E::kingAreaEffectRankBase>),
    oneStage(tableRef<&E::pawnlessFileDistanceWeights>),
    oneStage(tableRef<&E::pawnShortageValue>),
    oneStage(tableRef<&E::goldRetreatWeights>),
    oneStage(tableRef<&E::silverRetreatWeights>),
    oneStage(tableRef<&E::knightBlockedTable>),
    oneStage(tableRef<&E::allMajorsWeight>),
    oneStage(tableRef<&E::kingEscapeSideWeights>),
    oneStage(tableRef<&E::allGoldsWeight>),
    oneStage(tableRef<&E::pieceFileTable>),
    oneStage(tableRef<&E::pieceRankValues>),
    oneStage(tableRef<&E::kingCornerWeights>),
    oneStage(tableRef<&E::handNonPawnTotalValues>),
    oneStage(tableRef<&E::defenceForceBase>),
    oneStagePlusTable(tableRef<&E::defenceForceValues>, tableRef<&E::defenceForceBase>),
    setUpWithStage(ROOK_MOBILITY_WEIGHT_COUNT, setUpRookMobilityTable),
    oneStage(tableRef<&E::bishopMobilityTotalTable>),
    oneStage(tableRef<&E::lanceMobilityTable>),
    oneStage(tableRef<&E::rookReachEmptyWeights>),
    oneStage(tableRef<&E::bishopReachEmptyWeights>),
    oneStage(tableRef<&E::pawnBlockedTable>),
    oneStage(tableRef<&E::pawnlessFileRankWeights>),
    oneStage(tableRef<&E::knightCheckBase>),
    // Blocks 104 to 204.
    splitStage(tableRef<&E::pieceKingWeights>, 0),
    splitStage(tableRef<&E::pieceKingWeights>, 1),
    splitStage(tableRef<&E::pieceKingWeights>, 2),
    splitStage(tableRef<&E::pieceKingWeights>, 3),
    interleaved(tableRef<&E::handPieceOffMoveTable>, tableRef<&E::handPieceOnMoveTable>),
    setUp(24960, setUpKingAreaEffectParts),
    interleaved(tableRef<&E::rookFilePawnTable>),
    interleaved(tableRef<&E::rookReachRowBase>),
    interleaved(tableRef<&E::bishopReachRowBase>),
    setUp(HAND_KING_RANK_WEIGHT_COUNT, setUpHandKingRankTables),
    setUp(REACH_WEIGHT_COUNT, setUpRookReachTables),
    setUp(REACH_WEIGHT_COUNT, setUpBishopReachTables),
    interleaved(tableRef<&E::rookFileOppKingTable>, tableRef<&E::rookFileOwnKingTable>),
    interleaved(tableRef<&E::pawnFrontTable>),
    interleaved(tableRef<&E::promotedFileTable>),
    interleaved(tableRef<&E::pieceKingLooseWeights>),
    interleaved(tableRef<&E::attackedPieceBase>),
    interleaved(tableRef<&E::pieceRankKingRankWeights>),
    interleaved(tableRef<&E::pawnFrontRankTable>),
    interleaved(tableRef<&E::pawnlessFileFileWeights>),
    interleaved(tableRef<&E::kingAdjacentPairTable>),
    interleaved(tableRef<&E::kingAdjacentPairFileTable>, tableRef<&E::kingAdjacentPairRankTable>),
    setUp(108000, setUpKingAreaEffectTable),
    interleaved(tableRef<&E::bishopFrontRowBase>),
    setUp(BISHOP_FRONT_KING_WEIGHT_COUNT, setUpBishopFrontKingTable),
    interleaved(tableRef<&E::knightCheckRankTable>),
    interleaved(tableRef<&E::knightPawnThreatTable>),
    interleaved(tableRef<&E::rookTargetDefenderTable>),
    interleaved(tableRef<&E::pawnlessFileHandDistanceWeights>),
    interleaved(tableRef<&E::pawnlessFileHandFileWeights>),
    interleaved(tableRef<&E::pawnlessFileHandRankWeights>),
    interleaved(tableRef<&E::knightFrontPieceTable>),
    interleaved(tableRef<&E::kingNoSideEscapeFileWeights>),
    interleaved(tableRef<&E::kingNoSideEscapeWeights>),
    interleaved(tableRef<&E::kingRookBishopTable>),
    interleaved(tableRef<&E::promotedKingRankTable>),
    interleaved(tableRef<&E::attackForceWeights>),
    setUp(10404, setUpAttackForceValues),
    setUp(ATTACKED_PIECE_WEIGHT_COUNT, setUpAttackedPieceTable),
    setUp(ATTACKER_PAIR_WEIGHT_COUNT, setUpAttackerPairTable),
    interleaved(tableRef<&E::countSlotBase>),
    interleaved(tableRef<&E::kingEscapeShapeWeights>),
    interleaved(tableRef<&E::kingEscapeWeights>),
    interleaved(tableRef<&E::ownCountWeights>),
    interleaved(tableRef<&E::oppCountWeights>),
    // Entry 153 stands for a ray ending at the edge.
    interleavedPlusEntry(tableRef<&E::lanceTargetTable>, 153, 154, 5049),
    setUp(12960, setUpKingReachTable),
    setUp(11700, setUpKingMobilityTable),
    interleaved(tableRef<&E::ownPawnFileTable>),
    interleaved(tableRef<&E::kingGuardTable>),
    setUp(KIND_PRESENCE_WEIGHT_COUNT, setUpKindPresenceTable),
    antisymmetric(tableRef<&E::handKindsTable>),
    interleaved(tableRef<&E::attackPatternWeights>),
    interleaved(tableRef<&E::attackPatternFileTable>),
    setUp(ATTACK_PATTERN_RANK_WEIGHT_COUNT, setUpAttackPatternRankTable),
    interleaved(tableRef<&E::kingGuardCountTable>),
    setUp(12960, setUpKingReachRookTable),
    setUp(12960, setUpKingReachBishopTables),
    interleaved(tableRef<&E::bishopDiagonalOwnTable>),
    interleaved(tableRef<&E::bishopDiagonalOppTable>),
    interleaved(tableRef<&E::bishopDiagonalAllTable>),
    interleaved(tableRef<&E::kingAttackersTable>),
    interleaved(tableRef<&E::silverPawnThreatWeights>),
    interleaved(tableRef<&E::goldKnightThreatWeights>),
    interleaved(tableRef<&E::rookMobilityTotalTable>),
    interleaved(tableRef<&E::rookMobilityFileTable>),
    interleaved(tableRef<&E::rookMobilityRankTable>),
    interleaved(tableRef<&E::rookMobilityKingDistanceTable>),
    interleaved(tableRef<&E::rookMobilityKingFileTable>),
    interleaved(tableRef<&E::pinnedKindWeights>),
    interleaved(tableRef<&E::pinnedDistanceWeights>),
    interleaved(tableRef<&E::bishopMobilityDiagonalTable>),
    interleaved(tableRef<&E::bishopsFacingTable>),
    setUp(HAND_COMBINATION_WEIGHT_COUNT,
          [](const Weights& w) { setUpHandCombinationTable(w, evalTables().handCombinationTable); }),
    setUp(HAND_COMBINATION_WEIGHT_COUNT,
          [](const Weights& w) { setUpHandCombinationTable(w, evalTables().handCombinationExposedTable); }),
    interleaved(tableRef<&E::kingAttackersRankTable>),
    setUp(ROOK_PAIR_RANK_WEIGHT_COUNT, setUpRookPairRankTable),
    interleaved(tableRef<&E::rooksFacingTable>),
    interleaved(tableRef<&E::pinnedThreatWeights>),
    interleaved(tableRef<&E::safePatternTable>),
    interleaved(tableRef<&E::safePatternFileTable>),
    interleaved(tableRef<&E::safePatternRankTable>),
    interleaved(tableRef<&E::kingAreaBalanceTable>),
    interleaved(tableRef<&E::goldSideWeights>),
    interleaved(tableRef<&E::kingAreaBalanceRankTable>),
    interleaved(tableRef<&E::rookTargetMobilityTable>),
    interleaved(tableRef<&E::bishopFrontFileTable>),
    interleaved(tableRef<&E::pawnFileEdgeWeights>),
    interleaved(tableRef<&E::pawnFileShapeWeights>),
    interleaved(tableRef<&E::silverForkTable>),
    setUp(4 * 2 * DROP_FORK_TABLE_SIZE, setUpDropForkTable),
    interleaved(tableRef<&E::bishopDropTargetValues>),
    setUp(4096, setUpKnightForkTable),
    symmetric(tableRef<&E::threatPairValues>),
    interleaved(tableRef<&E::exposedPieceTable>),
    interleaved(tableRef<&E::edgeFormationWeight>),
    interleaved(tableRef<&E::rookSilverKnightTable>),
    interleaved(tableRef<&E::bishopSilverKnightTable>),
    interleavedPlusEntry(tableRef<&E::rookBishopForkTable>, 1, 2048, 0),
    interleaved(tableRef<&E::discoveredAttackTable>),
    interleaved(tableRef<&E::zoneControlMoreValues>, tableRef<&E::zoneControlFirstValues>),
};

constexpr int ROW_COUNT = int(std::size(EVAL_BLOCKS));

// A run of neighbouring stage-loop rows is repeated as a whole. For a plain row 0, stage-loop rows
// 1 and 2 and a plain row 3, the order is 0, then 1 2 four times with stages 0 to 3, then 3. A
// plain row put among the stage-loop rows would split them into two separate loops and change the
// order of reading.
constexpr std::array<EvalBlockStep, EVAL_BLOCK_COUNT> EVAL_FILE_ORDER = [] {
    std::array<EvalBlockStep, EVAL_BLOCK_COUNT> order{};
    int n = 0;
    for (int row = 0; row < ROW_COUNT;) {
        if (!readInStageLoop(EVAL_BLOCKS[row].kind)) {
            order[n++] = {uint16_t(row++), 0};
            continue;
        }
        int end = row;
        while (end < ROW_COUNT && readInStageLoop(EVAL_BLOCKS[end].kind)) ++end;
        // The stage is the outer loop, since the file holds all rows of one stage before the first
        // row of the next.
        for (int s = 0; s < STAGE_COUNT; ++s)
            for (int r = row; r < end; ++r) order[n++] = {uint16_t(r), uint8_t(s)};
        row = end;
    }
    return order;
}();

// Sums over the steps and not the rows, so a stage-loop row counts once for each stage.
constexpr uint32_t fileValueCount() {
    uint32_t total = 0;
    for (const EvalBlockStep& step : EVAL_FILE_ORDER) total += EVAL_BLOCKS[step.row].size;
    return total;
}
// Stops the build when a table or weight count changes size without the file's total following.
// Two rows in the wrong order keep the same total and are not noticed here.
static_assert(fileValueCount() == EVAL_FILE_VALUE_COUNT);
// If EVAL_BLOCK_COUNT were larger than the number of steps, the unfilled tail would name row 0 and
// fail this test; if it were smaller, the write past the array's end would already fail to
// compile.
static_assert(EVAL_FILE_ORDER.back().row == ROW_COUNT - 1, "every row is in the file order");

// Entry k of a four-stage table stored stage after stage, D entries a stage.
StageValues interleavedEntry(const Weights& v, std::size_t D, std::size_t k) {
    return stageValuesAt(v, uint32_t(D), uint32_t(k));
}

// Spreads the values of one block over its destination. The stage matters only to the kinds read
// in the stage loop; the other kinds either fill all stages at once, have none, or carry their
// own.
void writeBlock(const EvalBlock& b, const Weights& v, int stage) {
    // The destinations, found in the block once.
    const std::span<StageValues> first = b.table.first.span(), second = b.table.second.span();
    // For interleaved blocks n is also the distance in v between two stages of an entry, so it
    // must count both tables.
    const std::size_t n = first.size() + second.size();
    auto t = [&](std::size_t k) -> StageValues& { return k < first.size() ? first[k] : second[k - first.size()]; };
    const std::span<int32_t> plain = b.plain.span();
    switch (b.kind) {
        case PIECE_VALUES:
            // The file has a value in the king's place, but KING_VALUE is stored instead.
            for (std::size_t k = 0; k < plain.size(); ++k) plain[k] = k == KING ? KING_VALUE : v[k];
            break;
        // loadEvalBlock deals with this kind itself and returns before it gets here.
        case KEPT_VECTOR:
            break;
        case COPY:
            for (std::size_t k = 0; k < plain.size(); ++k) plain[k] = v[k];
            break;
        case COPY_PLUS_TABLE: {
            const std::span<const int32_t> base = b.plainBase.span();
            // With a base of 10 entries, entry 23 adds base[3].
            for (std::size_t k = 0; k < plain.size(); ++k) plain[k] = v[k] + base[k % base.size()];
            break;
        }
        case SET_UP:
            b.setUp(v);
            break;
        case ONE_STAGE:
        case SPLIT_STAGE:
            // The step's stage is 0 for rows outside the stage loop, so the row's own stage has to
            // replace it.
            if (b.kind == SPLIT_STAGE) stage = b.stage;
            // Writes one stage of each entry and leaves the other three as they are.
            for (std::size_t k = 0; k < n; ++k) t(k).stages[stage] = v[k];
            break;
        case ONE_STAGE_PLUS_PIECE_VALUE: {
            const int32_t* const pieceValues = evalTables().pieceValues;
            // Entry k belongs to piece number k and gets the value of that piece's kind on top.
            // This relies on the piece values, the first row of the file, being loaded already.
            for (std::size_t k = 0; k < n; ++k) t(k).stages[stage] = v[k] + pieceValues[PIECE_KIND_BY_NUMBER[k]];
            break;
        }
        case ONE_STAGE_PLUS_TABLE: {
            const std::span<const StageValues> base = b.stageBase.span();
            // Only the current stage of the base may be used: its row comes earlier in the same
            // pass of the stage loop, and its later stages have not been read yet.
            for (std::size_t k = 0; k < n; ++k) t(k).stages[stage] = v[k] + base[k % base.size()].stages[stage];
            break;
        }
        case SET_UP_WITH_STAGE:
            b.stageSetUp(v, stage);
            break;
        case INTERLEAVED:
        case INTERLEAVED_PLUS_ENTRY:
            for (std::size_t k = 0; k < n; ++k) t(k) = interleavedEntry(v, n, k);
            // Done in a second pass because the source can lie behind its targets: entry 5049 is
            // added to entry 153, and would not be written yet if both steps shared one loop.
            for (std::size_t k = b.addFirst; k < b.addEnd; ++k) t(k) += t(b.addSource);
            break;
        case ANTISYMMETRIC:
            for (std::size_t i = 0; i < 128; ++i) {
                // Entry 129 * i is row i, column i: the diagonal is set to zero, whatever the file
                // has there.
                t(129 * i) = {};
                for (std::size_t j = 0; j < i; ++j) {
                    t(128 * i + j) = interleavedEntry(v, n, 128 * i + j);
                    // The mirrored entry is the negated one: for i 3 and j 1, file entry 385 goes
                    // to 385 and, negated, to 131.
                    t(128 * j + i) = -t(128 * i + j);
                }
            }
            break;
        case SYMMETRIC:
            // Here the file's values on and above the diagonal count, the other half from the
            // antisymmetric case. For i 2 and j 5, file entry 1029 goes to both 1029 and 2562.
            for (std::size_t i = 0; i < 512; ++i)
                for (std::size_t j = i; j < 512; ++j)
                    t(512 * i + j) = t(512 * j + i) = interleavedEntry(v, n, 512 * i + j);
            break;
    }
}

}  // namespace

std::span<const EvalBlock> evalBlocks() { return EVAL_BLOCKS; }

// Each step's row is an index into evalBlocks().
std::span<const EvalBlockStep> evalFileOrder() { return EVAL_FILE_ORDER; }

// Reads block.size values from the reader and returns that number. Blocks have to be loaded in the
// order of evalFileOrder, both to keep the reader in step with the rows and to have base tables
// ready before they are added.
uint32_t loadEvalBlock(WeightFileReader& reader, const EvalBlock& block, int stage) {
    if (block.kind == KEPT_VECTOR) {
        // Read straight into the vector that the neighbour-pair feature keeps.
        Weights& w = neighbourPairWeights();
        // The new vector gets its full size before the read, and it replaces any weights from an
        // earlier load.
        w = Weights(block.size);
        reader.read(w);
        // Must come before the value tables are built, because they are made from these weights.
        clearSelfSymmetricPairWeights(w);
        buildNeighbourPairValueTables(w);
        return block.size;
    }
    // These values last only until the function returns, so a set-up function must not keep a
    // reference to them.
    Weights values(block.size);
    reader.read(values);
    writeBlock(block, values, stage);
    return block.size;
}

}  // namespace vek
