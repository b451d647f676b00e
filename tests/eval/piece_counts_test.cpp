// Piece counts and kind presence: updated after each move the counts and
// values equal a fresh build, the colour mirror negates the values, single
// source weights give worked values through the set-ups, and the gold and
// major terms read BLACK's counts.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "eval/evaluation_tables.h"
#include "eval/king_relative.h"
#include "eval/piece_counts.h"
#include "support/board_fixtures.h"
#include "support/colour_mirror.h"
#include "support/eval_harness.h"
#include "support/random_games.h"
#include "support/worked_values.h"

using namespace vek;
using evaltest::ONE_WEIGHT;
using fixtures::position;

namespace {

struct Counts {
    int32_t all[32], board[32];
    uint32_t mask;
};

Counts countsOf(const BoardState& st) {
    Counts c;
    countPieces(st, c.all, c.board, c.mask);
    return c;
}

PieceCountValues pieceCountsOf(const BoardState& st) {
    const Counts c = countsOf(st);
    return pieceCountValue(st, c.all, c.board);
}

StageValues pieceCountTotal(const BoardState& st) {
    const PieceCountValues v = pieceCountsOf(st);
    return v.blackKing + v.whiteKing + v.adjustments;
}

StageValues kindPresenceOf(const BoardState& st) { return kindPresenceValue(countsOf(st).mask); }

// Index of the n-th gold (slot 26 + n - 1) against a king on file 5, rank
// class rk, in the total-count blocks.
constexpr int goldFile(int n) { return 5 * (26 + n - 1) + 4; }
constexpr int goldRank(int n, int rk) { return 800 + 9 * (26 + n - 1) + rk - 1; }

}  // namespace

TEST(PieceCounts, UpdatesMatchARebuildInGamesOfBothColours) {
    const evaltest::SeededWeights weights(101);
    evaltest::expectUpdatesMatchRebuild("startpos", 20, 160, 101);
    // Golds and majors near all or none for one side, with promotions and captures.
    evaltest::expectUpdatesMatchRebuild("sfen 4k4/4g4/9/9/9/9/2P1P1P2/4G4/3GKG3 b 2R2BSs3P3p 1", 20, 150, 102);
    // A handicap game: WHITE plays without a gold, so BLACK's counts decide the gold term.
    evaltest::expectUpdatesMatchRebuild("sfen lnsgk1snl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1", 20, 150,
                                        103);
}

TEST(PieceCounts, TheColourMirrorNegatesTheValues) {
    const evaltest::SeededWeights weights(104);
    const std::vector<BoardState> positions = fixtures::gameAndLayoutPositions("startpos", 104, 6, 150);
    for (const BoardState& st : positions) {
        const BoardState mirror = fixtures::colourMirror(st);
        const PieceCountValues v = pieceCountsOf(st), m = pieceCountsOf(mirror);
        ASSERT_EQ(m.blackKing, -v.whiteKing);
        ASSERT_EQ(m.whiteKing, -v.blackKing);
        // The gold and major terms read BLACK's counts alone: a mirror only
        // while all four of each are in play.
        const Counts c = countsOf(st);
        auto inPlay = [&](std::initializer_list<Ptype> kinds) {
            int n = 0;
            for (const Ptype t : kinds) n += c.all[t] + c.all[t + 16];
            return n == 4;
        };
        if (inPlay({GOLD}) && inPlay({BISHOP, PBISHOP, ROOK, PROOK})) {
            ASSERT_EQ(m.adjustments, -v.adjustments);
        }
        ASSERT_EQ(kindPresenceOf(mirror), -kindPresenceOf(st));
    }
}

TEST(PieceCounts, OneSourceWeightGivesTheWorkedValue) {
    const StageValues V = ONE_WEIGHT;
    auto setUp = [](StageValues& source, const StageValues& v) {
        return [&source, v] {
            source = v;
            setUpPieceCountTables();
        };
    };
    // Presence weight u (its bits reversed within each group give the index).
    auto presence = [](uint32_t u) { return [u] { setUpKindPresenceTable(evaltest::oneWeightBlock(32768, u)); }; };
    const char* goldInHand = "4k4/9/9/9/9/9/9/9/4K4 b G 1";
    const evaltest::WorkedCase cases[] = {
        {"a gold in hand against the own king", goldInHand, setUp(evalTables().ownCountWeights[goldFile(1)], V),
         pieceCountTotal, 1},
        {"and against the opponent's king", goldInHand, setUp(evalTables().oppCountWeights[goldFile(1)], V),
         pieceCountTotal, 1},
        {"by the king's rank", goldInHand, setUp(evalTables().ownCountWeights[goldRank(1, 9)], V), pieceCountTotal, 1},
        {"not by the board count", goldInHand, setUp(evalTables().ownCountWeights[400 + goldFile(1)], V),
         pieceCountTotal, 0},
        {"a gold on the board is counted there too", "4k4/9/9/9/9/9/9/4G4/4K4 b - 1",
         setUp(evalTables().ownCountWeights[1520 + 9 * 26 + 8], V), pieceCountTotal, 1},
        {"the second gold reads the next slot", "4k4/9/9/9/9/9/9/9/4K4 b 2G 1",
         setUp(evalTables().ownCountWeights[goldFile(2)], V), pieceCountTotal, 1},
        {"and not the first", "4k4/9/9/9/9/9/9/9/4K4 b 2G 1", setUp(evalTables().ownCountWeights[goldFile(1)], V),
         pieceCountTotal, 0},
        {"the slot base of the total count", goldInHand, setUp(evalTables().countSlotBase[26], V), pieceCountTotal, 1},
        {"the slot base of the board count", goldInHand, setUp(evalTables().countSlotBase[80 + 26], V), pieceCountTotal,
         0},
        {"a promoted pawn has slots of its own", "4k4/9/9/9/9/9/4+P4/9/4K4 b - 1",
         setUp(evalTables().ownCountWeights[5 * 40 + 4], V), pieceCountTotal, 1},
        {"never the pawn's", "4k4/9/9/9/9/9/4+P4/9/4K4 b - 1", setUp(evalTables().ownCountWeights[5 * 0 + 4], V),
         pieceCountTotal, 0},
        {"all four golds", "4k4/9/9/9/9/9/9/9/4K4 b 4GRBrb 1", setUp(evalTables().allGoldsWeight, V), pieceCountTotal,
         1},
        {"all four majors", "4k4/9/9/9/9/9/9/9/4K4 b 2R2B2G2g 1", setUp(evalTables().allMajorsWeight, V),
         pieceCountTotal, 1},
        {"two golds each: neither constant", "4k4/9/9/9/9/9/9/9/4K4 b RB2Grb2g 1",
         setUp(evalTables().allGoldsWeight, V), pieceCountTotal, 0},
        // BLACK's king's own rank term (king and piece on far-side rank 8).
        {"the kings' ranks", "9/4k4/9/9/9/9/9/9/4K4 b - 1",
         setUp(evalTables().pieceRankKingRankWeights[32 * (9 * 8 + 8) + 16 + KING], V), pieceCountTotal, 1},
        {"cancel with both kings on their back ranks", "4k4/9/9/9/9/9/9/9/4K4 b - 1",
         setUp(evalTables().pieceRankKingRankWeights[32 * (9 * 8 + 8) + 16 + KING], V), pieceCountTotal, 0},
        {"a gold owned", goldInHand, presence(1), kindPresenceOf, 1},
        {"a pawn owned", "4k4/9/9/9/9/9/9/9/4K4 b P 1", presence(1 << 12), kindPresenceOf, 1},
        {"a rook owned", "4k4/9/9/9/9/9/9/9/4K4 b R 1", presence(1 << 7), kindPresenceOf, 1},
        {"a promoted pawn owned", "4k4/9/9/9/9/9/4+P4/9/4K4 b - 1", presence(1 << 6), kindPresenceOf, 1},
        {"nothing owned on either side", "4k4/9/9/9/9/9/9/9/4K4 b - 1", presence(0), kindPresenceOf, 0},
    };
    evaltest::expectWorkedValues(cases);
}

TEST(PieceCounts, GoldAndMajorTermsReadBlacksCounts) {
    const evaltest::ClearedTables tables;
    evalTables().allGoldsWeight = ONE_WEIGHT;
    evalTables().allMajorsWeight = ONE_WEIGHT;
    setUpPieceCountTables();
    // WHITE plays without a gold and BLACK holds none: only BLACK's count of 0 is read.
    EXPECT_EQ(pieceCountsOf(position("sfen 4k4/9/9/9/9/9/9/9/4K4 b RBrb3g 1")).adjustments, -ONE_WEIGHT);
    EXPECT_EQ(pieceCountsOf(position("sfen 4k4/9/9/9/9/9/9/9/4K4 b RBrb3G 1")).adjustments, StageValues{});
    // Horses and dragons count as majors.
    EXPECT_EQ(pieceCountsOf(position("sfen 4k4/9/9/9/9/9/9/9/+R+B2K4 b RB2G2g 1")).adjustments, ONE_WEIGHT);
}

TEST(PieceCounts, StepsUpToACountSumToItsSlot) {
    const evaltest::SeededWeights weights(105);
    // Every block by its first entry and columns per slot; every kind's run
    // of slots, unpromoted and promoted.
    const struct {
        int first, columns;
    } blocks[] = {{0, 5}, {400, 5}, {800, 9}, {1520, 9}};
    for (const auto& [table, steps] : {std::pair{evalTables().ownCountTable, evalTables().ownCountStepTable},
                                       std::pair{evalTables().oppCountTable, evalTables().oppCountStepTable}})
        for (const auto& b : blocks)
            for (int t = PPAWN; t <= ROOK; ++t) {
                if (t == KING) continue;
                const int firstSlot = (isBasic(t) ? 0 : 40) + FIRST_PIECE_NUMBER[t];
                for (int c = 0; c < b.columns; ++c) {
                    StageValues sum{};
                    for (int n = 1; n <= pieceCountOf(t); ++n) {
                        const int i = b.first + b.columns * (firstSlot + n - 1) + c;
                        sum += steps[i];
                        ASSERT_EQ(sum, table[i]) << "kind " << t << ", count " << n << ", column " << c;
                    }
                }
            }
}
