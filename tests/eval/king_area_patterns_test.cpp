// King-area attack and safety patterns: updated after each move they equal a
// fresh build, the colour mirror exchanges the attack patterns and negates the
// safety pattern, and single weights give worked values for hand-counted
// row masks.
#include <gtest/gtest.h>

#include <vector>

#include "eval/evaluation.h"
#include "eval/evaluation_tables.h"
#include "eval/king_area_patterns.h"
#include "support/board_fixtures.h"
#include "support/colour_mirror.h"
#include "support/eval_harness.h"
#include "support/random_games.h"
#include "support/worked_values.h"

using namespace vek;
using enum FeatureEntry;
using evaltest::ONE_WEIGHT;

namespace {

OpenMidEndingEval built(const BoardState& st) {
    OpenMidEndingEval e;
    return buildEvaluation(e, st);
}

// As the combined entry takes them, BLACK's view.
StageValues attackPatterns(const BoardState& st) {
    const OpenMidEndingEval e = built(st);
    return e[KING_AREA_ATTACK_PATTERN_BLACK] - e[KING_AREA_ATTACK_PATTERN_WHITE];
}

StageValues safePatterns(const BoardState& st) {
    const NewProgress P = built(st).progress;
    return kingAreaSafePatternValue(st, P.kingAreaSafeRows[0], P.kingAreaSafeRows[1]);
}

}  // namespace

TEST(KingAreaPatterns, UpdatesMatchARebuildInGamesOfBothColours) {
    const evaltest::SeededWeights weights(121);
    evaltest::expectUpdatesMatchRebuild("startpos", 20, 160, 121);
    // Kings in the corners, every piece in hand: the areas fill from the edges.
    evaltest::expectUpdatesMatchRebuild("sfen k8/9/9/9/9/9/9/9/8K w RB2G2S2N2L9Prb2g2s2n2l9p 1", 20, 150, 122);
}

TEST(KingAreaPatterns, TheColourMirrorExchangesTheAttackPatternsAndNegatesTheSafety) {
    const evaltest::SeededWeights weights(123);
    const std::vector<BoardState> positions = fixtures::gameAndLayoutPositions("startpos", 123, 6, 150);
    for (const BoardState& st : positions) {
        const BoardState mirror = fixtures::colourMirror(st);
        const OpenMidEndingEval e = built(st), m = built(mirror);
        // Each side's value is in its own view.
        ASSERT_EQ(m[KING_AREA_ATTACK_PATTERN_BLACK], e[KING_AREA_ATTACK_PATTERN_WHITE]);
        ASSERT_EQ(m[KING_AREA_ATTACK_PATTERN_WHITE], e[KING_AREA_ATTACK_PATTERN_BLACK]);
        ASSERT_EQ(safePatterns(mirror), -safePatterns(st));
    }
}

TEST(KingAreaPatterns, OneWeightGivesTheWorkedValue) {
    const StageValues V = ONE_WEIGHT;
    // BLACK's king 5i (far-side rank 8, folded file 5, not mirrored) with a
    // WHITE gold on 6g and silver on 4g: by area column (files 3..7) the
    // attacked rows are 0b11010, 0b11010, 0b11011, 0b11010, 0b11011, rows 3
    // and 4 lying off the board. Pair 0, columns 0 and 2: code 32 * 27 + 26.
    const char* attackers = "4k4/9/9/9/9/9/3g1s3/9/4K4 b - 1";
    constexpr int attacked = 32 * 27 + 26;
    // A king on 1i: columns 0 and 1 off the board (31), the others attacked
    // only off the board (24); pair 2, columns 0 and 4. On 9i the same area
    // mirrored: code 2048 + 32 * 31 + 24, which mirrored is the code on 1i.
    const char* kingOn1i = "4k4/9/9/9/9/9/9/9/8K b - 1";
    const char* kingOn9i = "4k4/9/9/9/9/9/9/9/K8 b - 1";
    constexpr int edge = 2048 + 32 * 24 + 31, edgeOn9i = 2048 + 32 * 31 + 24;
    // Safe rows of the king on 1i: columns 0 and 1 none, column 2 rows 0 and
    // 1 (the king stands on row 2), columns 3 and 4 rows 0..2. Pair 1,
    // columns 1 and 2; on 9i pair 2, mirrored to the same file entry.
    constexpr int safe = 1024 + 32 * 3 + 0;
    auto rankWeight = [](int i) { return [i] { setUpAttackPatternRankTable(evaltest::oneWeightBlock(294912, i)); }; };
    const evaltest::WorkedCase cases[] = {
        {"several attackers, by the king's file", attackers,
         [&] { evalTables().attackPatternFileTable[5 * attacked + 4] = V; }, attackPatterns, 1},
        {"and by its rank", attackers, rankWeight(9 * attacked + 8), attackPatterns, 1},
        {"the pattern's own weight folded into every rank", attackers,
         [&] {
             evalTables().attackPatternWeights[attacked] = V;
             setUpAttackPatternRankTable(Weights(0));
         },
         attackPatterns, 1},
        {"a king on the edge file", kingOn1i, [&] { evalTables().attackPatternFileTable[5 * edge + 0] = V; },
         attackPatterns, 1},
        {"a king on file 9 reads it as its mirror image", kingOn9i,
         [&] { evalTables().attackPatternFileTable[5 * edge + 0] = V; }, attackPatterns, 1},
        {"but its rank table unmirrored", kingOn9i, rankWeight(9 * edgeOn9i + 8), attackPatterns, 1},
        {"free squares beside a king on the edge", kingOn1i, [&] { evalTables().safePatternTable[safe] = V; },
         safePatterns, 1},
        {"by its rank", kingOn1i, [&] { evalTables().safePatternRankTable[9 * safe + 8] = V; }, safePatterns, 1},
        {"by its file", kingOn1i, [&] { evalTables().safePatternFileTable[5 * safe + 0] = V; }, safePatterns, 1},
        {"mirrored on file 9", kingOn9i, [&] { evalTables().safePatternFileTable[5 * safe + 0] = V; }, safePatterns, 1},
        {"but not the unmirrored table", kingOn9i, [&] { evalTables().safePatternTable[safe] = V; }, safePatterns, 0},
    };
    evaltest::expectWorkedValues(cases);
}
