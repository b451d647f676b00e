// Pawn files round the kings: updated after each move the value equals a
// fresh build, the colour mirror negates it, single source weights give
// worked values through the set-up, and the parts the update reads sum to the
// tables the feature reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "eval/evaluation_tables.h"
#include "eval/feature_squares.h"
#include "eval/pawn_files.h"
#include "support/board_fixtures.h"
#include "support/colour_mirror.h"
#include "support/eval_harness.h"
#include "support/random_games.h"
#include "support/worked_values.h"

using namespace vek;
using evaltest::ONE_WEIGHT;

TEST(PawnFiles, UpdatesMatchARebuildInGamesOfBothColours) {
    const evaltest::SeededWeights weights(91);
    evaltest::expectUpdatesMatchRebuild("startpos", 20, 160, 91);
    // Few pawns on the board and many in hand: drops, pawn captures,
    // promotions and the last pawn leaving a hand.
    evaltest::expectUpdatesMatchRebuild("sfen 4k4/9/p1p1p1p1p/9/9/9/1P1P1P1P1/9/4K4 w 2Pp 1", 20, 150, 92);
    evaltest::expectUpdatesMatchRebuild("sfen k8/9/9/9/4p4/4P4/9/9/8K b RGrgP 1", 20, 150, 93);
}

TEST(PawnFiles, TheColourMirrorNegatesTheValue) {
    const evaltest::SeededWeights weights(94);
    const std::vector<BoardState> positions = fixtures::gameAndLayoutPositions("startpos", 94, 6, 150);
    for (const BoardState& st : positions) ASSERT_EQ(pawnFileValue(fixtures::colourMirror(st)), -pawnFileValue(st));
}

TEST(PawnFiles, OneSourceWeightGivesTheWorkedValue) {
    const StageValues V = ONE_WEIGHT;
    // BLACK lacks a pawn on file 4 only, beside its king on 5i; WHITE's king
    // on 5a sees that file as its file 6.
    const char* openFile = "4k4/9/ppppppppp/9/9/9/PPPPP1PPP/9/4K4 b - 1";
    const char* openFileHand = "4k4/9/ppppppppp/9/9/9/PPPPP1PPP/9/4K4 b P 1";
    auto setUp = [](StageValues& source, const StageValues& v) {
        return [&source, v] {
            source = v;
            setUpPawnFileTables();
        };
    };
    auto eachOffset = [&](StageValues* first, int stride) {
        return [=] {
            for (int j = 0; j < 9; ++j) first[stride * j] = V;
            setUpPawnFileTables();
        };
    };
    const evaltest::WorkedCase cases[] = {
        // File weights by 45 own + 5 m' + edge class of the king's file (4 for file 5).
        {"the open file against the own king", openFile, setUp(evalTables().pawnlessFileFileWeights[45 + 5 * 3 + 4], V),
         pawnFileValue, 1},
        {"and against the opponent's king, in its frame", openFile,
         setUp(evalTables().pawnlessFileFileWeights[5 * 5 + 4], V), pawnFileValue, 1},
        // Rank weights by 81 own + 9 |dx| + far-side rank of the king (8 on the back rank).
        {"the own king's rank", openFile, setUp(evalTables().pawnlessFileRankWeights[81 + 9 * 1 + 8], V), pawnFileValue,
         1},
        {"the opponent king's rank", openFile, setUp(evalTables().pawnlessFileRankWeights[9 * 1 + 8], V), pawnFileValue,
         1},
        // Distance weights by 9 (1 - own) + |dx|, the hand ones by 9 own + |dx|.
        {"the opponent king's distance", openFile, setUp(evalTables().pawnlessFileDistanceWeights[9 + 1], V),
         pawnFileValue, 1},
        {"the own king's distance", openFile, setUp(evalTables().pawnlessFileDistanceWeights[1], V), pawnFileValue, 1},
        {"the hand weights need a pawn in hand", openFile,
         setUp(evalTables().pawnlessFileHandFileWeights[45 + 5 * 3 + 4], V), pawnFileValue, 0},
        {"with one, the hand file weight", openFileHand,
         setUp(evalTables().pawnlessFileHandFileWeights[45 + 5 * 3 + 4], V), pawnFileValue, 1},
        {"and the hand distance", openFileHand, setUp(evalTables().pawnlessFileHandDistanceWeights[9 + 1], V),
         pawnFileValue, 1},
        {"no pawn on the board, one in hand: every file", "4k4/9/ppppppppp/9/9/9/9/9/4K4 b P 1",
         eachOffset(&evalTables().pawnlessFileHandRankWeights[81 + 8], 9), pawnFileValue, 9},
        {"and none in hand", "4k4/9/ppppppppp/9/9/9/9/9/4K4 b - 1",
         eachOffset(&evalTables().pawnlessFileHandRankWeights[81 + 8], 9), pawnFileValue, 0},
        // File 4 has only WHITE's pawn: the one-sided term by edge class 3 is WHITE's.
        {"a one-sided file", openFile, setUp(evalTables().pawnFileEdgeWeights[3], V), pawnFileValue, -1},
        {"its second run subtracts", openFile, setUp(evalTables().pawnFileEdgeWeights[5 + 3], V), pawnFileValue, 1},
        {"only the opponent's pawn, one file from BLACK's king", openFile,
         setUp(evalTables().pawnFileShapeWeights[18 + 1], V), pawnFileValue, 1},
        {"only the own pawn, one file from WHITE's king", openFile, setUp(evalTables().pawnFileShapeWeights[9 + 1], V),
         pawnFileValue, -1},
        {"the start position cancels", "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1",
         setUp(evalTables().pawnFileShapeWeights[2], V), pawnFileValue, 0},
    };
    evaltest::expectWorkedValues(cases);
}

TEST(PawnFiles, ThePartsSumToTheWholeTables) {
    const evaltest::SeededWeights weights(95);
    // Side X's pawnless file t against X's king and the opponent's, each in
    // its owner's frame: the feature's two whole-table terms per king, and
    // the parts under the update's indices.
    auto fileInFrame = [](Side s, int file) { return s == BLACK ? file : 10 - file; };
    auto wholeTerms = [&](int hp, int own, Side owner, int king, int t) {
        const int kf = ownFile(owner, king), f = fileInFrame(owner, t);
        return evalTables().pawnlessFileKingTable[162 * hp + 81 * own + 9 * (kf - 1) + f - 1] +
               evalTables()
                   .pawnlessFileKingRankTable[306 * hp + 153 * own + 17 * farSideRank(owner, king) + f - kf + 8];
    };
    auto fileIndex = [&](Side owner, int king, int t) {
        const int f = fileInFrame(owner, t) - 1;
        return 5 * (ownFile(owner, king) <= 5 ? f : 8 - f) + edgeDistanceClass(fileOf(king));
    };
    for (const Side x : PLAYERS)
        for (int ix = 1; ix <= 81; ++ix)
            for (int io = 1; io <= 81; ++io) {
                const Side o = opponent(x);
                const int kx = squareOfIndex(ix), ko = squareOfIndex(io);
                for (int t = 1; t <= 9; ++t) {
                    const int a = 9 * std::abs(t - fileOf(ko)) + farSideRank(o, ko);
                    const int b = 9 * std::abs(t - fileOf(kx)) + farSideRank(x, kx);
                    const int c = fileIndex(o, ko, t), d = 45 + fileIndex(x, kx, t);
                    for (int hp = 0; hp < 2; ++hp) {
                        StageValues parts = pawnlessFileTerm(a, b, c, d);
                        if (hp) parts += pawnlessFileHandTerm(a, b, c, d);
                        ASSERT_EQ(parts, wholeTerms(hp, 0, o, ko, t) + wholeTerms(hp, 1, x, kx, t))
                            << "kings " << kx << ", " << ko << ", file " << t << ", hand " << hp;
                    }
                }
            }
}
