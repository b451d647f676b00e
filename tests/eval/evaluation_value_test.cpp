// The value: which entries are summed for each side to move, and the blend
// of the four stage sums by the game progress in three equal bands.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

#include "eval/evaluation.h"
#include "eval/evaluation_tables.h"
#include "eval/progress.h"
#include "support/eval_harness.h"

using namespace vek;
using enum FeatureEntry;

namespace {

// Sets the scale of the blend for one test.
class ProgressScale {
public:
    explicit ProgressScale(int32_t scale) : saved(evalTables().progressMax) { evalTables().progressMax = scale; }
    ~ProgressScale() { evalTables().progressMax = saved; }

private:
    int32_t saved;
};

// An object whose stage sums are T (in an entry every position adds) and
// whose progress is p.
OpenMidEndingEval withSums(StageValues T, int32_t p) {
    OpenMidEndingEval e{};
    e.sideToMove = BLACK;
    e[KING_AREA_EFFECTS_BLACK] = T;
    e.progress.commonTerm = p;
    return e;
}

constexpr StageValues T{{1, 100, 10000, 1000000}};

}  // namespace

TEST(SumFeatureValues, AddsTheSharedEntriesAndThePairEntriesOfTheSideToMove) {
    // The entries folded into the combined one are never added themselves.
    const std::set<FeatureEntry> never = {KING_ESCAPE_BLACK,      KING_ESCAPE_WHITE,
                                          KING_AREA_ATTACK_PATTERN_BLACK, KING_AREA_ATTACK_PATTERN_WHITE,
                                          KING_ROOK_BISHOP_BLACK, KING_ROOK_BISHOP_WHITE,
                                          KNIGHT_BLOCKED};
    const std::set<FeatureEntry> blackOnly = {ATTACKED_PIECES_BLACK_KING_BLACK_TO_MOVE,
                                              ATTACKED_PIECES_WHITE_KING_BLACK_TO_MOVE, HAND_PIECE_ORDER_BLACK_TO_MOVE,
                                              ATTACKER_PAIRS_BLACK_TO_MOVE, FORKS_BLACK_TO_MOVE};
    const std::set<FeatureEntry> whiteOnly = {ATTACKED_PIECES_BLACK_KING_WHITE_TO_MOVE,
                                              ATTACKED_PIECES_WHITE_KING_WHITE_TO_MOVE, HAND_PIECE_ORDER_WHITE_TO_MOVE,
                                              ATTACKER_PAIRS_WHITE_TO_MOVE, FORKS_WHITE_TO_MOVE};
    const StageValues v{{1, 2, 3, 4}};
    for (int k = 0; k < FEATURE_ENTRY_COUNT; ++k) {
        const FeatureEntry entry = FeatureEntry(k);
        for (Side side : PLAYERS) {
            OpenMidEndingEval e{};
            e.sideToMove = side;
            e[entry] = v;
            const bool added = !never.count(entry) && !(side == BLACK ? whiteOnly : blackOnly).count(entry);
            EXPECT_EQ(sumFeatureValues(e), added ? v : StageValues{})
                << evaltest::featureEntryName(entry) << " side " << int(side);
        }
    }
}

TEST(EvaluationValue, BlendTableOfThirteen) {
    const ProgressScale scale(13);  // half 6, m 2; p is clipped to 11
    const struct {
        int32_t p;
        int64_t expected;
    } cases[] = {
        {-9, 2 * 1},                       // negative progress counts as 0
        {0, 2 * 1},                        // l = 0: 2 T0
        {1, 2 * 1},                        // l = 0
        {2, 1 + 100},                      // l = 1: T0 + T1
        {4, 2 * 100},                      // l = 2: 2 T1
        {6, 100 + 10000},                  // l = 3: T1 + T2
        {8, 2 * 10000},                    // l = 4: 2 T2
        {10, 10000 + 1000000},             // l = 5: T2 + T3
        {11, 10000 + 1000000},             // the largest reachable l
        {500, 10000 + 1000000},            // clipped
    };
    for (const auto& c : cases) EXPECT_EQ(evaluationValue(withSums(T, c.p)), c.expected) << "p " << c.p;
}

TEST(EvaluationValue, BandBoundaries) {
    const ProgressScale scale(97);  // half 48, m 16; p is clipped to 95, so l <= 47
    const struct {
        int32_t p;
        int64_t expected;
    } cases[] = {
        {30, 1 * 1 + 15 * 100},         // l = 15, first band
        {32, 16 * 100},                 // l = 16, second band begins
        {62, 1 * 100 + 15 * 10000},     // l = 31
        {64, 16 * 10000},               // l = 32, third band begins
        {95, 1 * 10000 + 15 * 1000000},  // l = 47
        {96, 1 * 10000 + 15 * 1000000},
    };
    for (const auto& c : cases) EXPECT_EQ(evaluationValue(withSums(T, c.p)), c.expected) << "p " << c.p;
}

TEST(EvaluationValue, StageIndependentValuesWeighLikeOneStage) {
    const ProgressScale scale(97);
    OpenMidEndingEval e = withSums(StageValues{}, 40);
    e.kingAttackValue = 3;
    e.neighbourPairValue = -5;
    e.kingTwoPieceValues[0] = 11;
    e.kingTwoPieceValues[1] = -2;
    EXPECT_EQ(evaluationValue(e), 16 * (3 - 5 + 11 - 2));
    e.progress.kingDangerTerm[1] = 60;  // progress 100: still m times the sum
    EXPECT_EQ(evaluationValue(e), 16 * (3 - 5 + 11 - 2));
}

TEST(EvaluationValue, ZeroBeforeProgressIsLoaded) {
    const ProgressScale scale(0);
    OpenMidEndingEval e = withSums(T, 7);
    e.kingAttackValue = 1000;
    EXPECT_EQ(evaluationValue(e), 0);
}

TEST(EvaluationValue, LeavesTheCacheAlone) {
    const ProgressScale scale(13);
    OpenMidEndingEval e = withSums(T, 4);
    e.cachedValue = EVAL_NOT_COMPUTED;
    EXPECT_EQ(evaluationValue(e), 200);
    EXPECT_EQ(e.cachedValue, EVAL_NOT_COMPUTED);
}

TEST(EvaluationValue, ProductsBeyondThirtyTwoBitsKeepTheExactValue) {
    // m = 100000: m times the stage-independent sum is 3e9 and m * T0 is
    // -2e9, neither of which fits in 32 bits, but the value does.
    const ProgressScale scale(600001);
    OpenMidEndingEval e = withSums(StageValues{{-20000, 0, 0, 0}}, 0);
    e.kingAttackValue = 30000;
    EXPECT_EQ(evaluationValue(e), 1000000000);

    // A value that itself does not fit is held at the largest one.
    e[KING_AREA_EFFECTS_BLACK] = StageValues{{30000, 0, 0, 0}};
    EXPECT_EQ(evaluationValue(e), std::numeric_limits<int32_t>::max());
    e[KING_AREA_EFFECTS_BLACK] = StageValues{{-30000, 0, 0, 0}};
    e.kingAttackValue = -30000;
    EXPECT_EQ(evaluationValue(e), -std::numeric_limits<int32_t>::max());
}
