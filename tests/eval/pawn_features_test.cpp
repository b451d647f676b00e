// The pawn, knight and file features: updated after each move they equal a
// fresh build, the colour mirror negates them, and single weights give worked
// values.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "eval/evaluation_tables.h"
#include "eval/pawn_features.h"
#include "support/board_fixtures.h"
#include "support/colour_mirror.h"
#include "support/eval_harness.h"
#include "support/random_games.h"
#include "support/worked_values.h"

using namespace vek;
using evaltest::ONE_WEIGHT;

namespace {

const struct {
    const char* name;
    StageValues (*value)(const BoardState&);
} FEATURES[] = {
    {"pawnBlockedValue", pawnBlockedValue},         {"knightBlockedValue", knightBlockedValue},
    {"pieceFileValue", pieceFileValue},             {"pawnFrontValue", pawnFrontValue},
    {"knightPawnThreatValue", knightPawnThreatValue}, {"ownPawnFileValue", ownPawnFileValue},
};

// The pawn-front index of the two cells in front, in the pawn owner's view.
constexpr int frontIndex(int p1, int p2) { return 32 * (p1 + 16) + p2 + 16; }

}  // namespace

TEST(PawnFeatures, UpdatesMatchARebuildInGamesOfBothColours) {
    const evaltest::SeededWeights weights(81);
    evaltest::expectUpdatesMatchRebuild("startpos", 20, 160, 81);
    // Pawns and knights face each other with pawns in hand: blocked pawns,
    // knights threatened from the front, promotions onto files with pawns.
    evaltest::expectUpdatesMatchRebuild("sfen 4k4/9/1n1p1p1n1/p1P1P1P1p/9/P1p1p1p1P/1N1P1P1N1/9/4K4 w GSgsPp 1", 20,
                                        150, 82);
}

TEST(PawnFeatures, TheColourMirrorNegatesEveryFeature) {
    const evaltest::SeededWeights weights(83);
    const std::vector<BoardState> positions = fixtures::gameAndLayoutPositions("startpos", 83, 6, 150);
    int nonZero[std::size(FEATURES)] = {};
    for (const BoardState& st : positions) {
        const BoardState mirror = fixtures::colourMirror(st);
        for (std::size_t k = 0; k < std::size(FEATURES); ++k) {
            const StageValues v = FEATURES[k].value(st);
            ASSERT_EQ(FEATURES[k].value(mirror), -v) << FEATURES[k].name;
            nonZero[k] += !(v == StageValues{});
        }
    }
    for (int n : nonZero) EXPECT_GT(n, 20) << "too few positions with a value to compare";
}

TEST(PawnFeatures, OneWeightGivesTheWorkedValue) {
    const StageValues V = ONE_WEIGHT;
    const evaltest::WorkedCase cases[] = {
        // Pawn 5g, far-side rank 6.
        {"a pawn blocked by an own gold", "4k4/9/9/9/9/4G4/4P4/9/4K4 b - 1",
         [&] { evalTables().pawnBlockedTable[6] = V; }, pawnBlockedValue, 1},
        {"an opponent piece in front does not block", "4k4/9/9/9/9/4g4/4P4/9/4K4 b - 1",
         [&] { evalTables().pawnBlockedTable[6] = V; }, pawnBlockedValue, 0},
        // Knight 1i: one jump square off the board, the other 2g.
        {"a knight on the edge shut by an own pawn", "4k4/9/9/9/9/9/7P1/9/4K3N b - 1",
         [&] { evalTables().knightBlockedTable[8] = V; }, knightBlockedValue, 1},
        {"and free without it", "4k4/9/9/9/9/9/9/9/4K3N b - 1", [&] { evalTables().knightBlockedTable[8] = V; },
         knightBlockedValue, 0},
        {"the start position's knights cancel", "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1",
         [&] { evalTables().knightBlockedTable[8] = V; }, knightBlockedValue, 0},
        {"a rook on an edge file", "4k4/9/9/9/9/9/9/8R/4K4 b - 1",
         [&] { evalTables().pieceFileTable[5 * ROOK + 0] = V; }, pieceFileValue, 1},
        {"both kings on the middle file cancel", "4k4/9/9/9/9/9/9/8R/4K4 b - 1",
         [&] { evalTables().pieceFileTable[5 * KING + 4] = V; }, pieceFileValue, 0},
        // Pawns 5f and 5e face each other: each sees an opponent pawn, then an empty cell.
        {"a pawn face-off reads one front entry for both", "4k4/9/9/9/4p4/4P4/9/9/4K4 b - 1",
         [&] { evalTables().pawnFrontTable[frontIndex(PAWN - 16, 0)] = V; }, pawnFrontValue, 0},
        {"and the rank entry of BLACK's pawn", "4k4/9/9/9/4p4/4P4/9/9/4K4 b - 1",
         [&] { evalTables().pawnFrontRankTable[1024 * 5 + frontIndex(PAWN - 16, 0)] = V; }, pawnFrontValue, 1},
        {"and of WHITE's pawn", "4k4/9/9/9/4p4/4P4/9/9/4K4 b - 1",
         [&] { evalTables().pawnFrontRankTable[1024 * 4 + frontIndex(PAWN - 16, 0)] = V; }, pawnFrontValue, -1},
        {"a pawn one rank from the far side sees the edge second", "9/4P4/9/9/9/9/9/9/k3K4 b - 1",
         [&] { evalTables().pawnFrontTable[frontIndex(0, -15)] = V; }, pawnFrontValue, 1},
        {"an own piece in front", "k8/9/9/9/9/4S4/4P4/9/4K4 b - 1",
         [&] { evalTables().pawnFrontTable[frontIndex(SILVER, 0)] = V; }, pawnFrontValue, 1},
        // Knight 5g, far-side rank 6, its front square 5f.
        {"a knight a dropped pawn would attack", "4k4/9/9/9/9/9/4N4/9/4K4 b p 1",
         [&] { evalTables().knightPawnThreatTable[6] = V; }, knightPawnThreatValue, 1},
        {"not while the opponent has a pawn on the file", "4k4/9/4p4/9/9/9/4N4/9/4K4 b p 1",
         [&] { evalTables().knightPawnThreatTable[6] = V; }, knightPawnThreatValue, 0},
        {"a pawn that attacks the square in front", "4k4/9/9/9/4p4/9/4N4/9/4K4 b - 1",
         [&] { evalTables().knightPawnThreatTable[6] = V; }, knightPawnThreatValue, 1},
        {"unless the knight's side holds the square", "4k4/9/9/9/4p4/9/4NG3/9/4K4 b - 1",
         [&] { evalTables().knightPawnThreatTable[6] = V; }, knightPawnThreatValue, 0},
        {"an opponent piece in front with a pawn in hand", "4k4/9/9/9/9/4s4/4N4/9/4K4 b p 1",
         [&] { evalTables().knightFrontPieceTable[9 * SILVER + 6] = V; }, knightPawnThreatValue, 1},
        // Rook 5h (rank 7) over the own pawn 5g (class 1 + 6).
        {"a rook behind its pawn", "k8/9/9/9/9/9/4P4/4R4/8K b - 1",
         [&] { evalTables().ownPawnFileTable[10 * (9 * ROOK + 7) + 7] = V; }, ownPawnFileValue, 1},
        {"a promoted pawn on a file without pawns", "k8/9/2+P6/9/9/9/9/9/8K b - 1",
         [&] { evalTables().ownPawnFileTable[10 * (9 * PPAWN + 2) + 0] = V; }, ownPawnFileValue, 1},
        {"an unpromoted pawn takes no term of its own", "k8/9/9/9/9/9/2P6/9/8K b - 1",
         [&] { evalTables().ownPawnFileTable[10 * (9 * PAWN + 6) + 7] = V; }, ownPawnFileValue, 0},
    };
    evaltest::expectWorkedValues(cases);
}
