// King escapes: worked values with single weights through the set-up, colour
// symmetry, and the kept or recomputed values against a fresh build.
#include <gtest/gtest.h>

#include <random>

#include "eval/evaluation.h"
#include "eval/evaluation_tables.h"
#include "eval/king_escape.h"
#include "support/board_fixtures.h"
#include "support/colour_mirror.h"
#include "support/eval_harness.h"

using namespace vek;
using fixtures::position;

namespace {

constexpr StageValues V{{3, -5, 7, 11}};

// Only UR (4h) is open; the left side is shut: index 360 + 90 + 45 + 5 * 8 + 4.
constexpr const char* ONE_ESCAPE = "sfen 4k4/9/9/9/9/9/9/3SP4/3GKG3 b - 1";
// The same on file 7, the left half, where the side flag is turned: 360 + 90 + 5 * 8 + 2.
constexpr const char* ONE_ESCAPE_LEFT_HALF = "sfen 4k4/9/9/9/9/9/9/1SP6/1GKG5 b - 1";
// Shut on both sides by its own pieces: right 630 + 44, left 630 + 45 + 44.
constexpr const char* BOXED_IN = "sfen 4k4/9/9/9/9/9/9/3SPS3/3GKG3 b - 1";
// On 9i beside its own gold, both front squares attacked by a silver: no
// escape at all; the sides are turned on the left half: right 630 + 45 + 40,
// left 630 + 40; corner bits U and UR empty.
constexpr const char* CORNER = "sfen 4k4/9/9/9/9/9/1s7/9/KG7 b - 1";

}  // namespace

TEST(KingEscapeValue, WorkedValuesWithOneWeight) {
    const evaltest::ClearedTables tables;
    const struct {
        const char* position;
        StageValues* weights;
        int index;
        int times;  // the BLACK king's value is times V
    } cases[] = {
        {ONE_ESCAPE, evalTables().kingEscapeWeights, 539, 1},
        {ONE_ESCAPE, evalTables().kingEscapeShapeWeights, 10 * 5 + 5 + 4, 1},
        {ONE_ESCAPE, evalTables().kingEscapeSideWeights, 4, 1},  // the other side's block 0 by file
        {ONE_ESCAPE, evalTables().kingEscapeSideWeights, 10 + 36 + 8, 1},
        {ONE_ESCAPE, evalTables().kingEscapeWeights, 674, 0},
        {ONE_ESCAPE, evalTables().kingNoSideEscapeWeights, 44, 0},
        {ONE_ESCAPE_LEFT_HALF, evalTables().kingEscapeWeights, 492, 1},
        {ONE_ESCAPE_LEFT_HALF, evalTables().kingEscapeShapeWeights, 10 * 5 + 2, 1},
        {ONE_ESCAPE_LEFT_HALF, evalTables().kingEscapeSideWeights, 5 + 2, 1},  // the other side's block 1 by file
        {BOXED_IN, evalTables().kingEscapeWeights, 674, 1},
        {BOXED_IN, evalTables().kingEscapeWeights, 719, 1},
        {BOXED_IN, evalTables().kingEscapeSideWeights, 9, 1},
        {BOXED_IN, evalTables().kingEscapeSideWeights, 4, 1},
        {BOXED_IN, evalTables().kingNoSideEscapeWeights, 44, 1},
        {BOXED_IN, evalTables().kingNoSideEscapeFileWeights, 4, 1},
        {BOXED_IN, evalTables().kingCornerWeights, 2, 0},
        {CORNER, evalTables().kingEscapeWeights, 715, 1},
        {CORNER, evalTables().kingEscapeWeights, 670, 1},
        {CORNER, evalTables().kingNoSideEscapeWeights, 40, 1},
        {CORNER, evalTables().kingCornerWeights, 2, 1},
        {CORNER, evalTables().kingCornerWeights, 3, 1},
        {CORNER, evalTables().kingCornerWeights, 1, 0},
    };
    for (const auto& c : cases) {
        clearEvaluationTables();
        c.weights[c.index] = V;
        setUpKingEscapeTables();
        StageValues expected{};
        for (int i = 0; i < c.times; ++i) expected += V;
        const BoardState st = position(c.position);
        EXPECT_EQ(kingEscapeValue<BLACK>(st), expected) << c.position << " weight " << c.index;
        EXPECT_EQ(kingEscapeValue<WHITE>(fixtures::colourMirror(st)), -expected) << c.position << " weight " << c.index;
    }
}

// Three front escapes and neither side shut: no term.
TEST(KingEscapeValue, StartPositionIsZeroWithEveryWeight) {
    const evaltest::SeededWeights weights(3);
    OpenMidEndingEval e;
    buildEvaluation(e, position("startpos"));
    EXPECT_EQ(e[FeatureEntry::KING_ESCAPE_BLACK], StageValues{});
    EXPECT_EQ(e[FeatureEntry::KING_ESCAPE_WHITE], StageValues{});
}

TEST(KingEscapeValue, ColourMirrorNegates) {
    const evaltest::SeededWeights weights(24);
    std::mt19937 rng(24);
    for (int i = 0; i < 60; ++i) {
        const fixtures::Layout layout = fixtures::randomLayout(rng);
        const BoardState st = fixtures::build(layout);
        const BoardState m = fixtures::build(fixtures::mirrored(layout));
        EXPECT_EQ(kingEscapeValue<BLACK>(m), -kingEscapeValue<WHITE>(st)) << i;
        EXPECT_EQ(kingEscapeValue<WHITE>(m), -kingEscapeValue<BLACK>(st)) << i;
    }
}

TEST(KingEscapeValue, UpdatesMatchARebuildInRandomGames) {
    const evaltest::SeededWeights weights(7);
    // Kings in and near the corners, where every term is taken.
    evaltest::expectUpdatesMatchRebuild("sfen 8k/6gs1/7pp/9/9/9/PP7/1SG6/K8 b RBNLPrbnlp 1", 20, 140, 71);
    evaltest::expectUpdatesMatchRebuild(
        "sfen l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w RGgsn5p 1", 20, 140, 72);
}
