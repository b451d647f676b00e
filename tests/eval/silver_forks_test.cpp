// Silver-drop forks: worked values with one table value set, the colour
// mirror, and games with rooks and golds on the edge files, where a try's far
// squares lie beyond the board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eval/evaluation_tables.h"
#include "eval/silver_forks.h"
#include "support/board_fixtures.h"
#include "support/colour_mirror.h"
#include "support/eval_harness.h"
#include "support/random_games.h"
#include "support/worked_values.h"

using namespace vek;
using evaltest::ONE_WEIGHT;
using fixtures::position;

TEST(SilverForkValue, WorkedValuesWithOneTableValue) {
    const StageValues V = ONE_WEIGHT;
    // The targets are WHITE's: its view is negated into BLACK's. Pair i is
    // table values 2i (the dropping side to move) and 2i + 1.
    auto first = [&](int times) {
        StageValuesPair p{};
        for (int i = 0; i < times; ++i) p.first -= V;
        return p;
    };
    const StageValuesPair none{}, second{{}, -V};
    const struct {
        const char* what;
        const char* sfen;
        int value;  // the table value set to V
        StageValuesPair expected;
    } cases[] = {
        // Rook 5b and rook 7d on one diagonal through 6c.
        {"two rooks, the dropping side to move", "8k/4r4/9/2r6/9/9/9/9/4K4 b S 1", 0, first(1)},
        {"two rooks, the targets' owner to move", "8k/4r4/9/2r6/9/9/9/9/4K4 b S 1", 1, second},
        {"no silver in hand", "8k/4r4/9/2r6/9/9/9/9/4K4 b G 1", 0, none},
        {"the drop square covered", "8k/3sr4/9/2r6/9/9/9/9/4K4 b S 1", 0, none},
        {"a rook and a defended gold", "8k/4r4/2p6/2g6/9/9/9/9/4K4 b S 1", 2, first(1)},
        {"a rook and a loose gold", "8k/4r4/9/2g6/9/9/9/9/4K4 b S 1", 4, first(1)},
        // Golds 7b and 5b: a silver on 6a forks them, found from each gold.
        {"two golds, nothing beside the drop", "8k/2g1g4/9/9/9/9/9/9/4K4 b S 1", 8, first(2)},
        {"two loose golds with a piece beside the drop", "8k/2gpg4/9/9/9/9/9/9/4K4 b S 1", 6, first(2)},
        {"or the dropping side's effect beside it", "8k/2g1g4/9/9/9/9/9/9/3LK4 b S 1", 6, first(2)},
        {"a defended gold spoils both forks", "5s2k/2gpg4/9/9/9/9/9/9/4K4 b S 1", 8, first(2)},
        {"and gives no loose-gold fork", "5s2k/2gpg4/9/9/9/9/9/9/4K4 b S 1", 6, none},
        {"golds outside the camp", "8k/9/9/2g1g4/9/9/9/9/4K4 b S 1", 8, none},
        // Edge files: the first try's drop square is off the board, and what
        // lies beyond it is never read.
        {"a rook on file 9 tries the other diagonal", "8k/9/r8/9/2g6/9/9/9/4K4 b S 1", 4, first(1)},
        {"a lone gold on file 9", "8k/g8/9/9/9/9/9/9/4K4 b S 1", 8, none},
        {"a lone gold on file 1", "4k4/8g/9/9/9/9/9/9/4K4 b S 1", 8, none},
        {"golds on files 1 and 3", "4k4/6g1g/9/9/9/9/9/9/4K4 b S 1", 8, first(2)},
    };
    for (const auto& c : cases) {
        const evaltest::ClearedTables tables;
        evalTables().silverForkTable[c.value] = V;
        const BoardState st = position(std::string("sfen ") + c.sfen);
        EXPECT_EQ(silverForkValue(st), c.expected) << c.what;
        // WHITE's silver against BLACK's pieces: the same from the other side.
        EXPECT_EQ(silverForkValue(fixtures::colourMirror(st)), (StageValuesPair{-c.expected.second, -c.expected.first}))
            << c.what << " (mirrored)";
    }
}

TEST(SilverForkValue, ColourMirrorNegatesAndSwaps) {
    const evaltest::SeededWeights weights(111);
    // Golds two files apart and rooks in both camps, silvers in both hands.
    const std::vector<BoardState> positions =
        fixtures::gameAndLayoutPositions("sfen 8k/2g1g4/1r7/9/9/9/7R1/4G1G2/K8 b 2S2s 1", 111, 10, 60);
    int forks = 0;
    for (const BoardState& st : positions) {
        const StageValuesPair v = silverForkValue(st);
        ASSERT_EQ(silverForkValue(fixtures::colourMirror(st)), (StageValuesPair{-v.second, -v.first}));
        forks += !(v == StageValuesPair{});
    }
    EXPECT_GT(forks, 20) << "too few positions with a fork to compare";
}

TEST(SilverForkValue, UpdatesMatchARebuildWithPiecesOnTheEdges) {
    const evaltest::SeededWeights weights(112);
    // Rooks and golds on the edge files and ranks of both camps, silvers in
    // both hands: run under the sanitizers, every try stays inside the cells.
    evaltest::expectUpdatesMatchRebuild("sfen g3k3g/r8/9/9/9/9/9/8R/G3K3G b 2S2s 1", 20, 150, 112);
    evaltest::expectUpdatesMatchRebuild("sfen 4k4/g7g/r8/9/9/9/8R/G7G/4K4 w 2S2s 1", 20, 150, 113);
}
