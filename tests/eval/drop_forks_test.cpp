// Drop forks of a bishop or rook in hand: worked values with one table pair
// set through the set-up, and colour symmetry over random positions.
#include <gtest/gtest.h>

#include <random>

#include "eval/drop_forks.h"
#include "eval/evaluation_tables.h"
#include "support/board_fixtures.h"
#include "support/colour_mirror.h"
#include "support/eval_harness.h"

using namespace vek;
using fixtures::position;

namespace {

constexpr StageValues V{{3, -5, 7, 11}};

// Table value j (of pair j / 2, its first or second by j % 2) set to V.
void setDropForkValue(int j) {
    Weights w(4096);
    for (int s = 0; s < STAGE_COUNT; ++s) w[1024 * s + j] = int16_t(V.stages[s]);
    setUpDropForkTable(w);
}

constexpr int pairIndex(int h, int t1, int t2) { return 256 * h + 16 * t1 + t2; }

}  // namespace

TEST(DropForkValue, WorkedValuesWithOnePair) {
    const evaltest::ClearedTables tables;
    // The targets are WHITE's, so its view is negated into BLACK's.
    const StageValuesPair first{-V, {}}, second{{}, -V}, none{};
    const struct {
        const char* what;
        const char* position;
        int value;  // the table value set to V
        StageValuesPair expected;
    } cases[] = {
        // A rook dropped on 1a or 5e attacks the king and the loose gold on 1e: taken once.
        {"rook fork, piece in hand to move", "sfen 4k4/9/9/9/8g/9/9/9/4K4 b R 1", 2 * pairIndex(1, KING, GOLD), first},
        {"rook fork, targets to move", "sfen 4k4/9/9/9/8g/9/9/9/4K4 b R 1", 2 * pairIndex(1, KING, GOLD) + 1, second},
        // Set-up copies each pair onto its mirror: the file's own values there have no effect.
        {"mirror pair overwritten", "sfen 4k4/9/9/9/8g/9/9/9/4K4 b R 1", 2 * pairIndex(1, GOLD, KING), none},
        {"no rook in hand", "sfen 4k4/9/9/9/8g/9/9/9/4K4 b P 1", 2 * pairIndex(1, KING, GOLD), none},
        {"defended gold", "sfen 4k4/9/9/7s1/8g/9/9/9/4K4 b R 1", 2 * pairIndex(1, KING, GOLD), none},
        // Rook and knight on one diagonal with 4d empty between them, which WHITE does not control.
        {"bishop between two targets", "sfen 4k4/9/4r4/9/6n2/9/9/9/4K4 b B 1", 2 * pairIndex(0, KNIGHT, ROOK), first},
        {"no square between", "sfen 4k4/9/4r4/5n3/9/9/9/9/4K4 b B 1", 2 * pairIndex(0, KNIGHT, ROOK), none},
        // King on 5a and rook on 4f: the drop square 2d is covered by the pawn, 7c only by the
        // knight on 8a, pinned along rank a, so 7c is not controlled.
        {"cover by a pinned knight", "sfen Rn2k4/9/7p1/9/9/5r3/9/9/4K4 b B 1", 2 * pairIndex(0, KING, ROOK), first},
        {"cover by a free knight", "sfen 1n2k4/9/7p1/9/9/5r3/9/9/4K4 b B 1", 2 * pairIndex(0, KING, ROOK), none},
    };
    for (const auto& c : cases) {
        setDropForkValue(c.value);
        const BoardState st = position(c.position);
        const StageValuesPair v = dropForkValue(st);
        EXPECT_EQ(v, c.expected) << c.what;
        // BLACK's targets against WHITE's hand: the same from the other side.
        const StageValuesPair m = dropForkValue(fixtures::colourMirror(st));
        EXPECT_EQ(m, (StageValuesPair{-c.expected.second, -c.expected.first})) << c.what << " (mirrored)";
    }
}

TEST(DropForkValue, ColourMirrorNegatesAndSwaps) {
    const evaltest::SeededWeights weights(25);
    std::mt19937 rng(25);
    int forks = 0;
    for (int i = 0; i < 200; ++i) {
        const fixtures::Layout layout = fixtures::randomLayout(rng);
        const StageValuesPair v = dropForkValue(fixtures::build(layout));
        const StageValuesPair m = dropForkValue(fixtures::build(fixtures::mirrored(layout)));
        EXPECT_EQ(m, (StageValuesPair{-v.second, -v.first})) << i;
        forks += !(v == StageValuesPair{});
    }
    EXPECT_GT(forks, 20) << "too few positions with a fork to compare";
}
