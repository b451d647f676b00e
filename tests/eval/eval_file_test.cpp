// eval.bin: the blocks laid out as the file's layout gives them, a file whose
// every value tells its place checked at every index of every table, and
// broken files refused before any table is touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "board/piece.h"
#include "eval/drop_forks.h"
#include "eval/eval_blocks.h"
#include "eval/eval_file.h"
#include "eval/evaluation.h"
#include "eval/evaluation_tables.h"
#include "eval/hand_mobility.h"
#include "eval/king_area.h"
#include "eval/king_area_patterns.h"
#include "eval/king_relative.h"
#include "eval/king_threats.h"
#include "eval/major_pieces.h"
#include "eval/neighbour_pairs.h"
#include "eval/piece_counts.h"
#include "support/board_fixtures.h"
#include "support/temp_directory.h"
#include "tools/data_sets.h"
#include "usi/home_path.h"

using namespace vek;
using enum BlockKind;

namespace {

// Where each row's first block starts, in bytes, as the file's layout gives
// it; for a stage row, its stage-0 block.
constexpr uint32_t ROW_OFFSETS[] = {
    0,        32,       26624,    30976,    70144,    3046894,  3834214,  3834406,  3834486,  3835206,  3835242,
    3835244,  3835262,  3835280,  3835298,  3835300,  3835500,  3835502,  3835662,  3835950,  3835958,  3836000,
    3840352,  3879520,  3879592,  3879664,  3879682,  3882130,  3884578,  3884596,  3884920,  4036470,  4045038,
    4053606,  4062174,  4070742,  4071094,  4121014,  4122454,  4122710,  4122966,  4128726,  4442070,  4755414,
    4781334,  4789526,  4789598,  4823870,  4824382,  4845118,  4918846,  4919566,  4944142,  5288206,  5504206,
    5504462,  5543630,  5543702,  5543774,  5545822,  5545966,  5546686,  5547982,  5549134,  5549174,  5549534,
    8545886,  8547182,  8549494,  8570302,  8726974,  8735166,  8736446,  8737086,  8742846,  8760766,  8778686,
    8857022,  8882942,  8906342,  8917862,  8927582,  8993118,  9124190,  9189726,  9517406,  10107230, 10184990,
    10210910, 10236830, 10236902, 10236974, 10237046, 10256246, 10257470, 10258694, 10258966, 10260406, 10262998,
    10264222, 10270702, 10271342, 10275822, 10275966, 10276478, 10321478, 10366478, 10539278, 10545678, 10546702,
    10547086, 10579854, 10743694, 11038606, 11039406, 11039518, 11046718, 11047870, 11049150, 11049230, 11049518,
    11049598, 11057790, 11058046, 11066238, 13163390, 13163902, 13163910, 15525870, 17887830, 17904214, 17904854};

// A block of the file: its number (1 to 204), its row, the stage it is read
// for, and the place of its first value.
struct FileBlock {
    // Counted from 1, so a block's number is one more than its index in the list that fileBlocks()
    // returns.
    int number;
    int row;
    // Points into evalBlocks(). The blocks of a stage row share this pointer and differ only in
    // stage and first.
    const EvalBlock* block;
    int stage;
    // Counted in 16-bit values, not bytes: it must be doubled before it is compared with
    // ROW_OFFSETS.
    uint32_t first;
};

// Walks the reading order and keeps a running sum of the sizes, so a row that is read for four
// stages appears four times, each time with its own first value.
std::vector<FileBlock> fileBlocks() {
    std::vector<FileBlock> blocks;
    uint32_t first = 0;
    for (const EvalBlockStep& step : evalFileOrder()) {
        const EvalBlock& b = evalBlocks()[step.row];
        blocks.push_back({int(blocks.size()) + 1, step.row, &b, step.stage, first});
        // Blocks follow each other without padding: the next one starts where this one ends. The
        // first block holds 16 values, so the second starts at value 16, byte 32.
        first += b.size;
    }
    return blocks;
}

// The value that the coded data set holds at place i of the file. It is returned as 32 bits so
// that the sums of two values formed below are not cut to 16.
int32_t coded(uint32_t i) { return data::codedValue(i); }

// Entry k of a coded four-stage table of D entries a stage from `first` on.
StageValues codedStages(uint32_t first, std::size_t D, std::size_t k) {
    // The file holds all D values of stage 0, then all of stage 1, and so on. With D = 10 and k =
    // 3 the four values lie at first + 3, first + 13, first + 23 and first + 33.
    return {{coded(first + k), coded(first + D + k), coded(first + 2 * D + k), coded(first + 3 * D + k)}};
}

// Builds a new vector on each call, so a caller may change it, as the clearing of the
// self-symmetric pairs does, without spoiling a later comparison.
Weights codedWeights(const FileBlock& b) {
    Weights w(b.block->size);
    for (uint32_t i = 0; i < b.block->size; ++i) w[i] = int16_t(coded(b.first + i));
    return w;
}

template <typename T>
std::string text(const T& v) {
    // T needs an output operator: plain numbers and whole StageValues entries both come through
    // here.
    std::ostringstream os;
    os << v;
    return os.str();
}

// The block that filled the table a "plus table" block adds, in its stage.
const FileBlock* baseBlock(const std::vector<FileBlock>& blocks, const FileBlock& b) {
    // The base is recognised by address: the block sought is the one whose own table starts where
    // b's base span starts.
    const void* base = b.block->kind == COPY_PLUS_TABLE ? static_cast<const void*>(b.block->plainBase.data())
                                                        : b.block->stageBase.data();
    // The stage has to match too. A stage row occurs once per stage with the same table address,
    // so without this test stage 0's block would be found for every stage and its coded values
    // expected in the wrong place.
    for (const FileBlock& o : blocks)
        if (o.stage == b.stage && (o.block->plain.data() == base || o.block->table.first.data() == base)) return &o;
    // Null means that no block fills the base. The caller reports it as an error instead of
    // treating the base as zero.
    return nullptr;
}

// The first entry of the block's table that does not hold what its kind
// makes of the coded values, or "" (the set-ups are checked apart).
std::string firstWrongEntry(const std::vector<FileBlock>& blocks, const FileBlock& b) {
    // Works out each expected entry from the coded values and the block's place alone, then
    // compares it with the loaded table. It stops at the first difference, so a wrong block gives
    // one short message.
    const EvalBlock& e = *b.block;
    const StageTable& t = e.table;
    const std::size_t D = t.size();
    auto wrong = [](std::size_t k, const auto& actual, const auto& expected) {
        return "entry " + std::to_string(k) + ": " + text(actual) + ", expected " + text(expected);
    };
    // Compares a single stage of each entry. The other stages of the same table are filled by
    // other blocks and are checked when their turn comes.
    auto stageWrong = [&](int s, auto expectedAt) -> std::string {
        for (std::size_t k = 0; k < D; ++k)
            if (t[k].stages[s] != expectedAt(k)) return wrong(k, t[k].stages[s], expectedAt(k));
        return "";
    };
    // Compares all four stages of an entry at once, for the kinds where one block fills the whole
    // table.
    auto entriesWrong = [&](auto expectedAt) -> std::string {
        for (std::size_t k = 0; k < D; ++k)
            if (!(t[k] == expectedAt(k))) return wrong(k, t[k], expectedAt(k));
        return "";
    };
    // Stays null for the other kinds, which add no table.
    const FileBlock* base =
        e.kind == COPY_PLUS_TABLE || e.kind == ONE_STAGE_PLUS_TABLE ? baseBlock(blocks, b) : nullptr;
    switch (e.kind) {
        case PIECE_VALUES:
            // The king's value does not come from the file: it is 12800 whatever the block holds
            // at that place.
            for (int k = 0; k < 16; ++k) {
                const int32_t expected = k == KING ? 12800 : coded(b.first + k);
                if (evalTables().pieceValues[k] != expected) return wrong(k, evalTables().pieceValues[k], expected);
            }
            return "";
        // The kept vector is the block after the weights of self-symmetric pairs are cleared, so
        // the same clearing is applied to the expected copy. The dimension is compared first,
        // which keeps the loop inside both vectors.
        case KEPT_VECTOR: {
            Weights expected = codedWeights(b);
            clearSelfSymmetricPairWeights(expected);
            const Weights& kept = neighbourPairWeights();
            if (kept.dimension != b.block->size) return "dimension " + std::to_string(kept.dimension);
            for (uint32_t k = 0; k < kept.dimension; ++k)
                if (kept[k] != expected[k]) return wrong(k, kept[k], expected[k]);
            return "";
        }
        // Both kinds share the loop; a plain copy has no base and adds 0. A missing base must be
        // caught first, or the second kind would be compared as if it were a plain copy.
        case COPY:
        case COPY_PLUS_TABLE:
            if (e.kind == COPY_PLUS_TABLE && !base) return "no block fills its base";
            for (std::size_t k = 0; k < e.plain.size(); ++k) {
                // The base may be shorter than the table and is then repeated: with a base of 9
                // entries, entry 20 adds base entry 20 % 9 = 2.
                const int32_t expected =
                    coded(b.first + k) + (base ? coded(base->first + k % base->block->plain.size()) : 0);
                if (e.plain[k] != expected) return wrong(k, e.plain[k], expected);
            }
            return "";
        case ONE_STAGE:
            return stageWrong(b.stage, [&](std::size_t k) { return coded(b.first + k); });
        // Here the stage is fixed by the row itself, not taken from the step of the reading order.
        case SPLIT_STAGE:
            return stageWrong(e.stage, [&](std::size_t k) { return coded(b.first + k); });
        // The piece values open the file, so coded(kind) is the value read for that kind. The king
        // is the exception again, with 12800 in place of the file's number.
        case ONE_STAGE_PLUS_PIECE_VALUE:
            return stageWrong(b.stage, [&](std::size_t k) {
                const int kind = PIECE_KIND_BY_NUMBER[k];
                return coded(b.first + k) + (kind == KING ? 12800 : coded(kind));
            });
        case ONE_STAGE_PLUS_TABLE:
            if (!base) return "no block fills its base";
            // The base repeats as in the plain case. Its values are those of the same stage, since
            // baseBlock() matches the stage.
            return stageWrong(b.stage, [&](std::size_t k) {
                return coded(b.first + k) + coded(base->first + k % base->block->table.size());
            });
        case INTERLEAVED:
            return entriesWrong([&](std::size_t k) { return codedStages(b.first, D, k); });
        // Entries from addFirst up to but not including addEnd also get entry addSource. What is
        // added is the source as it stands in the file, even if the source lies inside that range
        // itself.
        case INTERLEAVED_PLUS_ENTRY:
            return entriesWrong([&](std::size_t k) {
                StageValues v = codedStages(b.first, D, k);
                if (k >= e.addFirst && k < e.addEnd) v += codedStages(b.first, D, e.addSource);
                return v;
            });
        // Only the part with i > j is taken from the file. Entry 640 (i = 5, j = 0) is the file's
        // own, entry 5 (i = 0, j = 5) is its negation, and entry 129 (i = j = 1) is zero whatever
        // the file says there.
        case ANTISYMMETRIC:
            return entriesWrong([&](std::size_t k) {
                const std::size_t i = k / 128, j = k % 128;
                return i > j   ? codedStages(b.first, D, k)
                       : i < j ? -codedStages(b.first, D, 128 * j + i)
                               : StageValues{};
            });
        // The opposite half counts here: entries with i <= j come from the file, the diagonal
        // included. Entry 512 (i = 1, j = 0) therefore equals the file's entry 1.
        case SYMMETRIC:
            return entriesWrong([&](std::size_t k) {
                const std::size_t i = k / 512, j = k % 512;
                return codedStages(b.first, D, i <= j ? k : 512 * j + i);
            });
        // An empty result here means "not checked", not "correct": the test that calls this runs
        // these set-ups again and compares their tables.
        case SET_UP:
        case SET_UP_WITH_STAGE:
            return "";
    }
    // Every case above returns, so only a kind without a case gets here, and the text makes the
    // test fail for it.
    return "unknown kind";
}

template <typename T>
std::span<std::byte> bytesOf(T& table) {
    // A view of the live table, not a copy. It is writable because a test clears the tables
    // through it.
    return std::as_writable_bytes(std::span(&table, 1));
}

// Everything the block set-ups build (the neighbour-pair value tables are
// built from the kept vector).
std::vector<std::span<std::byte>> setUpTables() {
    // The position in this list is the number printed in the failure messages, so "set-up table 0"
    // is kingTwoPieceTable. A table left out of the list is not compared by the tests that use it.
    return {bytesOf(evalTables().kingTwoPieceTable),
            bytesOf(evalTables().rookMobilityTable),
            bytesOf(evalTables().kingAreaEffectFileTable),
            bytesOf(evalTables().kingAreaEffectRankTable),
            bytesOf(evalTables().effectClassTable),
            bytesOf(evalTables().handKingRankOppTable),
            bytesOf(evalTables().handKingRankOwnTable),
            bytesOf(evalTables().handKingRankOppSteps),
            bytesOf(evalTables().handKingRankOwnSteps),
            bytesOf(evalTables().rookReachSquareTable),
            bytesOf(evalTables().rookReachRayTable),
            bytesOf(evalTables().bishopReachSquareTable),
            bytesOf(evalTables().bishopReachRayTable),
            bytesOf(evalTables().kingAreaEffectTable),
            bytesOf(evalTables().bishopFrontKingTable),
            bytesOf(evalTables().attackForceValues),
            bytesOf(evalTables().attackedPieceTable),
            bytesOf(evalTables().attackerPairTable),
            bytesOf(evalTables().kingReachTable),
            bytesOf(evalTables().kingMobilityTable),
            bytesOf(evalTables().kindPresenceTable),
            bytesOf(evalTables().attackPatternRankTable),
            bytesOf(evalTables().kingReachRookTable),
            bytesOf(evalTables().kingReachBishopTable),
            bytesOf(evalTables().kingReachBothTable),
            bytesOf(evalTables().handCombinationTable),
            bytesOf(evalTables().handCombinationExposedTable),
            bytesOf(evalTables().rookPairRankTable),
            bytesOf(evalTables().dropForkTable),
            bytesOf(evalTables().knightForkTable),
            bytesOf(evalTables().neighbourPairFileValues),
            bytesOf(evalTables().neighbourPairRankValues)};
}

bool allZero(std::span<const std::byte> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::byte b) { return b == std::byte{0}; });
}

// The first table that holds anything but what start-up left there, or "".
std::string firstTouchedTable() {
    // Expects the state that clearEvaluationTables() leaves: everything zero except the king's
    // piece value of 12800. Tables the blocks fill directly come first, then the kept vector, then
    // the set-up tables.
    for (const FileBlock& b : fileBlocks()) {
        const EvalBlock& e = *b.block;
        for (std::size_t k = 0; k < e.table.size(); ++k)
            if (!(e.table[k] == StageValues{}))
                return "block " + std::to_string(b.number) + " entry " + std::to_string(k);
        for (std::size_t k = 0; k < e.plain.size(); ++k)
            if (e.plain[k] != (e.kind == PIECE_VALUES && k == KING ? 12800 : 0))
                return "block " + std::to_string(b.number) + " entry " + std::to_string(k);
    }
    // The cleared vector keeps its full size, so a wrong size is a change just as a weight other
    // than zero is.
    const Weights& kept = neighbourPairWeights();
    if (kept.dimension != NEIGHBOUR_PAIR_WEIGHT_COUNT) return "the neighbour-pair vector's size";
    for (uint32_t k = 0; k < kept.dimension; ++k)
        if (kept[k] != 0) return "neighbour-pair weight " + std::to_string(k);
    const std::vector<std::span<std::byte>> tables = setUpTables();
    for (std::size_t i = 0; i < tables.size(); ++i)
        if (!allZero(tables[i])) return "set-up table " + std::to_string(i);
    // The tables built after the last block, through every feature.
    OpenMidEndingEval e;
    // With every table zero, each feature of any position must be zero as well, so a value left in
    // a table that this position uses shows up in the result.
    buildEvaluation(e,
                    fixtures::position("sfen l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w RGgsn5p 1"));
    for (int k = 0; k < FEATURE_ENTRY_COUNT; ++k)
        if (!(e[FeatureEntry(k)] == StageValues{})) return "feature entry " + std::to_string(k);
    // These sums are held outside the feature entries, so the loop above does not see them.
    if (e.kingAttackValue || e.neighbourPairValue || e.kingTwoPieceValues[0] || e.kingTwoPieceValues[1])
        return "a stage-independent value";
    return "";
}

// The tables are shared by the whole program, and a load does nothing once one has succeeded.
// Clearing before each test makes its first load read the file; clearing afterwards keeps the
// values out of other tests.
class EvalFile : public ::testing::Test {
protected:
    void SetUp() override { clearEvaluationTables(); }
    void TearDown() override { clearEvaluationTables(); }

    // Loads and returns the result with what went to the error stream.
    static bool load(const std::string& path, std::string& errors) {
        // Each call replaces the text in errors, so a check after several loads sees only the last
        // one's output.
        testing::internal::CaptureStderr();
        const bool loaded = loadEvalFile(path);
        errors = testing::internal::GetCapturedStderr();
        return loaded;
    }

    const std::vector<uint8_t> codedFile = data::evalFileBytes(data::evalValues(data::DataSet::CODED));
    fixtures::TempDirectory dir;
};

}  // namespace

// The 204 blocks are 7 before the stage loop, 4 times 24 inside it and 101 after it.
TEST(EvalBlocks, TheBlocksFillTheFileInTheOrderOfItsLayout) {
    const std::vector<FileBlock> blocks = fileBlocks();
    ASSERT_EQ(blocks.size(), 204u);
    EXPECT_EQ(blocks.back().first + blocks.back().block->size, 8952491u) << "values in all";
    ASSERT_EQ(evalBlocks().size(), std::size(ROW_OFFSETS));
    std::vector<bool> seen(evalBlocks().size());
    uint32_t stageLoopValues[STAGE_COUNT] = {};
    for (const FileBlock& b : blocks) {
        // ROW_OFFSETS gives a row's first place only. The repeats for stages 1 to 3 are covered by
        // the fixed distance between stages checked below.
        if (!seen[b.row]) {
            EXPECT_EQ(2 * b.first, ROW_OFFSETS[b.row]) << "block " << b.number;
        }
        seen[b.row] = true;
        if (readInStageLoop(b.block->kind)) stageLoopValues[b.stage] += b.block->size;
    }
    // Blocks 8 to 31 for stage 0, 32 to 55 for stage 1, ... 80 to 103 for stage 3.
    for (int s = 0; s < STAGE_COUNT; ++s) {
        // 25258 values are 50516 bytes, the distance from one stage to the next. Stage 2 thus
        // starts at byte 3834406 + 101032 = 3935438, with block 56 at index 55.
        EXPECT_EQ(stageLoopValues[s], 25258u) << s;
        EXPECT_EQ(blocks[7 + 24 * s].row, blocks[7].row) << s;
        EXPECT_EQ(blocks[7 + 24 * s].stage, s);
        EXPECT_EQ(2 * blocks[7 + 24 * s].first, 3834406u + 50516u * s);
    }
    // 3834406 + 4 * 50516 = 4036470: the block after the loop follows stage 3 directly.
    EXPECT_EQ(2 * blocks[103].first, 4036470u) << "block 104";
}

TEST_F(EvalFile, EveryTableHoldsWhatItsBlockAndKindPutThere) {
    std::string errors;
    ASSERT_TRUE(load(dir.write("eval.bin", codedFile), errors));
    EXPECT_EQ(errors, "");
    const std::vector<FileBlock> blocks = fileBlocks();
    for (const FileBlock& b : blocks) {
        const std::string wrong = firstWrongEntry(blocks, b);
        EXPECT_EQ(wrong, "") << "block " << b.number << ", kind " << int(b.block->kind) << ", stage " << b.stage;
    }

    // Each set-up was given its block: run again from scratch, in file order,
    // on the coded values, they build the same tables.
    std::vector<std::span<std::byte>> tables = setUpTables();
    // The loaded bytes are copied before the tables are zeroed, because the spans show the live
    // tables and would otherwise lose what the load had built.
    std::vector<std::vector<std::byte>> loaded;
    for (std::span<std::byte> t : tables) {
        loaded.emplace_back(t.begin(), t.end());
        std::memset(t.data(), 0, t.size());
    }
    for (const FileBlock& b : blocks) {
        Weights w = codedWeights(b);
        if (b.block->kind == SET_UP) b.block->setUp(w);
        if (b.block->kind == SET_UP_WITH_STAGE) b.block->stageSetUp(w, b.stage);
        if (b.block->kind == KEPT_VECTOR) {
            // The clearing has to come before the build, as the loaded value tables come from the
            // vector with those weights already zero.
            clearSelfSymmetricPairWeights(w);
            buildNeighbourPairValueTables(w);
        }
    }
    for (std::size_t i = 0; i < tables.size(); ++i) {
        // Two tables that nobody filled would compare equal, so each rebuilt table must also hold
        // something other than zero.
        EXPECT_FALSE(allZero(tables[i])) << "set-up table " << i;
        EXPECT_TRUE(std::equal(tables[i].begin(), tables[i].end(), loaded[i].begin())) << "set-up table " << i;
    }
}

TEST_F(EvalFile, BrokenFilesAreRefusedAndLeaveEveryTableAsItWas) {
    const std::string path = (dir.path() / "eval.bin").string();
    // The number that follows is not the count of values in the file. For twenty bytes it is 10 +
    // 8952491 - 16 - 13296 = 8939189, the first two blocks having 16 and 13296 values; for a file
    // one value short it is the full 8952491.
    const std::string shortCount = "Failed to load OpenMidEndingEval data  ";
    struct Case {
        const char* name;
        int64_t bytes;  // -1: no file
        std::string message;
    };
    const int64_t n = EVAL_FILE_BYTES;
    const Case cases[] = {
        {"missing", -1, "file " + path + "\n"},
        {"empty", 0, "file " + path + "\n"},
        // Ten values read, then the full size of every block after the second.
        {"ten values", 20, shortCount + "8939189\n"},
        {"ten values and a byte", 21, shortCount + "8939189\n"},
        {"one value short", n - 2, shortCount + "8952491\n"},
        {"one byte short", n - 1, shortCount + "8952491\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's file, so that the missing case really finds none.
        std::filesystem::remove(path);
        if (c.bytes >= 0) {
            // The values of a correct file, so that any table written shows.
            dir.write("eval.bin", std::vector<uint8_t>(codedFile.begin(), codedFile.begin() + c.bytes));
        }
        std::string errors;
        EXPECT_FALSE(load(path, errors));
        EXPECT_EQ(errors, c.message);
        // Nothing is cleared between the cases, so each refusal must leave the tables untouched
        // for the next case to pass.
        EXPECT_EQ(firstTouchedTable(), "");
    }

    // Then a correct file loads; once loaded, no call reads a file again.
    std::string errors;
    // This load reads the file although several were refused before it: a refused load does not
    // count as loaded.
    EXPECT_TRUE(load(dir.write("eval.bin", codedFile), errors));
    EXPECT_EQ(errors, "");
    EXPECT_EQ(evalTables().pieceValues[PAWN], coded(PAWN));
    EXPECT_TRUE(load((dir.path() / "missing.bin").string(), errors));
    EXPECT_TRUE(loadEvalFile(homePath() + "eval.bin"));
    EXPECT_EQ(errors, "");
}

// Bytes appended to a file are ignored: it loads the same tables as the
// exact file, whether the extra bytes end within a buffer or beyond it.
TEST_F(EvalFile, ALongerFileLoadsTheSameTables) {
    std::string errors;
    ASSERT_TRUE(load(dir.write("eval.bin", codedFile), errors));
    const EvalTables& tables = evalTables();
    // A byte copy of the whole structure, taken now because tables refers to the live one, which
    // is cleared and filled again below.
    const std::vector<std::byte> exact(reinterpret_cast<const std::byte*>(&tables),
                                       reinterpret_cast<const std::byte*>(&tables) + sizeof tables);
    // Half a value, one whole value, and 2500 values more than the layout holds.
    for (const std::size_t extra : {std::size_t(1), std::size_t(2), std::size_t(5000)}) {
        SCOPED_TRACE(extra);
        // Without this the next load would return true at once, and the comparison would only see
        // the first load's tables again.
        clearEvaluationTables();
        std::vector<uint8_t> longer = codedFile;
        longer.resize(longer.size() + extra, 0x5a);
        EXPECT_TRUE(load(dir.write("eval.bin", longer), errors));
        EXPECT_EQ(errors, "");
        EXPECT_EQ(std::memcmp(&tables, exact.data(), exact.size()), 0);
    }
}
