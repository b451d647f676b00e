// The evaluation after a move: updated from the parent's copy, it must equal
// a fresh build of the new position, entry by entry and field by field.
#include <gtest/gtest.h>

#include <functional>

#include "board/move_text.h"
#include "eval/evaluation.h"
#include "eval/evaluation_tables.h"
#include "eval/king_threats.h"
#include "eval/update_eval.h"
#include "support/board_fixtures.h"
#include "support/eval_harness.h"

using namespace vek;
using enum FeatureEntry;

namespace {

// The optimised host build plays ten times as many games; the sanitizers
// and the emulated ARM targets make every move much slower.
#if defined(__SANITIZE_ADDRESS__) || defined(__arm__)
constexpr int GAME_SCALE = 1;
#else
constexpr int GAME_SCALE = 10;
#endif

// Seeded random games with random weights in every table: the whole object
// after each move equals a fresh build. Each run must have played captures,
// promotions, drops and king moves of both sides, or it proves little.
void expectGamesMatchARebuild(uint32_t seed, std::initializer_list<const char*> starts, int games, int plies) {
    const evaltest::SeededWeights weights(seed);
    evaltest::GameMoveCounts counts;
    for (const char* start : starts)
        evaltest::expectUpdatesMatchRebuild(start, games * GAME_SCALE, plies, seed++, &counts);
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side == 0 ? "BLACK" : "WHITE");
        EXPECT_GT(counts.captures[side], 0);
        EXPECT_GT(counts.promotions[side], 0);
        EXPECT_GT(counts.drops[side], 0);
        EXPECT_GT(counts.kingMoves[side], 0);
    }
}

}  // namespace

// 210 games at the smallest scale, in four tests that run side by side.
TEST(UpdateEvalAfterMove, RandomGamesFromTheStartMatchARebuild) {
    expectGamesMatchARebuild(1, {"startpos"}, 60, 160);
}

TEST(UpdateEvalAfterMove, RandomGamesFromTheStartWithWhiteToMoveMatchARebuild) {
    expectGamesMatchARebuild(11, {"sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"}, 60, 160);
}

TEST(UpdateEvalAfterMove, RandomGamesWithPiecesInHandMatchARebuild) {
    expectGamesMatchARebuild(21,
                             {"sfen l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w RGgsn5p 1",
                              "sfen R8/2K1S1SSk/4B4/9/9/9/9/9/1L1L1L3 b RBGSNLP3g3n17p 1",
                              "sfen 4k4/9/9/9/9/9/9/9/4K4 b RBGSNLPrb3g3s3n3l17p 1"},
                             15, 120);
}

TEST(UpdateEvalAfterMove, RandomGamesWithMostPiecesInHandMatchARebuild) {
    expectGamesMatchARebuild(31,
                             {"sfen 4k4/9/9/9/9/9/9/9/4K4 w 2B2G2S2NL9Pr2g2s2n3l8p 1",
                              "sfen 3gk4/9/ppp6/9/9/9/6PPP/9/4KG3 b RBGSNLrb2s3n3l12p 1"},
                             22, 120);
}

namespace {

struct Step {
    const char* position;
    const char* move;
    std::function<void(const OpenMidEndingEval& before, const OpenMidEndingEval& after)> check;
};

// Each step's move updates a built object; it must pass the step's check and
// equal a fresh build of the new position.
template <std::size_t N>
void runSteps(const Step (&steps)[N]) {
    for (const Step& step : steps) {
        const BoardState st = fixtures::position(step.position);
        OpenMidEndingEval before;
        buildEvaluation(before, st);
        before.cachedValue = 12345;  // a value computed for the parent is not inherited
        BoardState next;
        OpenMidEndingEval after;
        evaltest::makeMoveWithEvaluation(st, before, usi::strToMove(step.move, st), next, after);
        SCOPED_TRACE(std::string(step.position) + " " + step.move);
        if (step.check) step.check(before, after);
        EXPECT_EQ(after.cachedValue, EVAL_NOT_COMPUTED);
        EXPECT_EQ(after.progressLink, &before);
        OpenMidEndingEval rebuilt;
        buildEvaluation(rebuilt, next);
        EXPECT_EQ(evaltest::firstDifference(after, rebuilt), "");
    }
}

}  // namespace

TEST(UpdateEvalAfterMove, HandAndGuardCounts) {
    const evaltest::SeededWeights weights(9);
    const Step steps[] = {
        {"sfen 4k4/9/9/9/9/9/9/9/4K4 b G2P 1", "G*5e",
         [](auto& b, auto& a) { EXPECT_EQ(a.handNonPawnCount[0], b.handNonPawnCount[0] - 1); }},
        {"sfen 4k4/9/9/9/9/9/9/9/4K4 b G2P 1", "P*5e",
         [](auto& b, auto& a) { EXPECT_EQ(a.handNonPawnCount[0], b.handNonPawnCount[0]); }},
        {"sfen 4k4/9/9/9/4+p4/4G4/9/9/4K4 b - 1", "5f5e",
         [](auto& b, auto& a) {
             EXPECT_EQ(a.handNonPawnCount[0], b.handNonPawnCount[0]) << "a tokin comes back a pawn";
         }},
        {"sfen 4k4/9/9/9/4+s4/4G4/9/9/4K4 b - 1", "5f5e",
         [](auto& b, auto& a) { EXPECT_EQ(a.handNonPawnCount[0], b.handNonPawnCount[0] + 1); }},
        // A WHITE silver two files and two ranks from its king (5a) is in ring 2.
        {"sfen 4k4/9/6s2/9/9/9/9/9/4K1R2 b - 1", "3i3c",
         [](auto& b, auto& a) { EXPECT_EQ(a.kingGuardCounts[1][1], b.kingGuardCounts[1][1] - 1); }},
        {"sfen 4k4/9/8s/9/9/9/9/9/4K3R b - 1", "1i1c",
         [](auto& b, auto& a) {
             EXPECT_EQ(a.kingGuardCounts[1][0] + a.kingGuardCounts[1][1] + a.kingGuardCounts[1][2],
                       b.kingGuardCounts[1][0] + b.kingGuardCounts[1][1] + b.kingGuardCounts[1][2]);
         }},
        // A BLACK silver from ring 1 (4h) to ring 3 (2g) of its king on 5i.
        {"sfen 4k4/9/9/9/9/9/9/5S3/4K4 b - 1", "4h3g",
         [](auto& b, auto& a) {
             EXPECT_EQ(a.kingGuardCounts[0][0], b.kingGuardCounts[0][0] - 1);
             EXPECT_EQ(a.kingGuardCounts[0][1], b.kingGuardCounts[0][1] + 1);
         }},
        {"sfen 4k4/9/9/9/9/9/9/3S5/4K4 b - 1", "6h7g",
         [](auto& b, auto& a) {
             EXPECT_EQ(a.kingGuardCounts[0][0], b.kingGuardCounts[0][0] - 1);
             EXPECT_EQ(a.kingGuardCounts[0][1], b.kingGuardCounts[0][1] + 1) << "7g is two files away";
         }},
        {"sfen 4k4/9/9/9/9/9/9/9/4K4 b S 1", "S*8h",
         [](auto& b, auto& a) {
             EXPECT_EQ(a.kingGuardCounts[0][2], b.kingGuardCounts[0][2] + 1);
             EXPECT_EQ(a.handNonPawnCount[0], b.handNonPawnCount[0] - 1);
         }},
        // Capturing a pawn raises the hand entry by the mover's new pawn slot.
        {"sfen 4k4/9/9/9/4p4/4P4/9/9/4K4 b 2P 1", "5f5e",
         [](auto& b, auto& a) { EXPECT_EQ(a[HAND_PIECES], b[HAND_PIECES] + evalTables().handCountValues[2]); }},
        {"sfen 4k4/9/9/9/4p4/9/9/9/4K4 w 3p 1", "P*1e",
         [](auto& b, auto& a) { EXPECT_EQ(a[HAND_PIECES], b[HAND_PIECES] + evalTables().handCountValues[2]); }},
    };
    runSteps(steps);
}

// Moves where an incremental form is easy to get wrong, each checked against a
// fresh build (and by a property where the build alone would not show it).
TEST(UpdateEvalAfterMove, MovesThatTheIncrementalFormsMustFollow) {
    const evaltest::SeededWeights weights(41);
    const int e5 = makeSquare(5, 5);
    const Step steps[] = {
        // A promoting pawn leaves its file's pawn class to the gold on 5h and
        // is scored once, as a piece on its new square.
        {"sfen 4k4/9/9/4P4/9/9/9/4G4/4K4 b - 1", "5d5c+", nullptr},
        {"sfen 4k4/4g4/9/9/9/4p4/9/9/4K4 w - 1", "5f5g+", nullptr},
        // King captures that change the gold and major terms of BLACK's counts:
        // the fourth gold taken, the last gold and the last major lost.
        {"sfen 4k4/9/9/9/9/9/9/4g4/4K4 b 3G 1", "5i5h", nullptr},
        {"sfen 4k4/4G4/9/9/9/9/9/9/4K4 w 3g 1", "5a5b", nullptr},
        {"sfen 4k4/4R4/9/9/9/9/9/9/4K4 w r2b 1", "5a5b", nullptr},
        // The captured gold was defended by the silver on 6b, and the dropped
        // gold is defended by the silver on 5f: neither stood on the board
        // both before and after the move, so neither is a piece whose defence
        // the move changed.
        {"sfen 4k4/3s5/4g4/9/9/9/9/4R4/4K4 b - 1", "5h5c+", nullptr},
        {"sfen 4k4/9/9/9/9/4S4/9/9/4K4 b G 1", "G*5e", nullptr},
        // Pawn files: the last pawn in hand dropped, a first and a second pawn
        // taken, a pawn taking a pawn and promoting (file 5 from both to
        // neither), a tokin taken while pawns are in hand (no change).
        {"sfen 4k4/9/9/9/9/9/9/9/4K4 b P 1", "P*5e", nullptr},
        {"sfen 4k4/9/9/9/4p4/4P4/9/9/4K4 b - 1", "5f5e", nullptr},
        {"sfen 4k4/9/9/9/4p4/4P4/9/9/4K4 b P 1", "5f5e", nullptr},
        {"sfen 4k4/9/4p4/4P4/9/9/9/9/4K4 b P 1", "5d5c+", nullptr},
        {"sfen 4k4/9/9/9/9/9/9/9/4K4 w 2p 1", "P*5e", nullptr},
        {"sfen 4k4/9/9/9/4+p4/4G4/9/9/4K4 b P 1", "5f5e",
         [](auto& b, auto& a) { EXPECT_EQ(a[PAWN_FILES], b[PAWN_FILES]); }},
        // Fork squares against BLACK, kept while WHITE holds a knight: silvers
        // on 6g and 4g fork on 5e until one moves away or is taken; a silver
        // beside a pawn makes none, beside a silver one.
        {"sfen 4k4/9/9/9/9/9/3S1S3/9/4K4 b n 1", "6g6f",
         [&](auto& b, auto& a) {
             EXPECT_TRUE(b.knightThreatSets[1].contains(e5));
             EXPECT_FALSE(a.knightThreatSets[1].contains(e5));
         }},
        {"sfen 4k4/9/9/9/9/3r5/3S1S3/9/4K4 w n 1", "6f6g",
         [&](auto&, auto& a) { EXPECT_FALSE(a.knightThreatSets[1].contains(e5)); }},
        {"sfen 4k4/9/9/9/9/9/3P5/4S4/4K4 b n 1", "5h4g",
         [&](auto&, auto& a) { EXPECT_FALSE(a.knightThreatSets[1].contains(e5)); }},
        {"sfen 4k4/9/9/9/9/9/5S3/4S4/4K4 b n 1", "5h6g",
         [&](auto&, auto& a) { EXPECT_TRUE(a.knightThreatSets[1].contains(e5)); }},
        {"sfen 4k4/9/9/9/9/9/5S3/9/4K4 b Sn 1", "S*6g",
         [&](auto&, auto& a) { EXPECT_TRUE(a.knightThreatSets[1].contains(e5)); }},
        // WHITE gains knight access when the gold stops defending the promoted
        // knight its pawn attacks: the set is built afresh.
        {"sfen 4k4/9/9/8p/8+N/7G1/3S1S3/9/4K4 b - 1", "2f2g",
         [&](auto& b, auto& a) {
             EXPECT_EQ(b.knightThreatSets[1], NOT_COMPUTED_SQUARE_SET);
             EXPECT_TRUE(a.knightThreatSets[1].contains(e5));
         }},
    };
    runSteps(steps);
}
