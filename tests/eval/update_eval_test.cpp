// The evaluation after a move: updated from the parent's copy, it must equal
// a fresh build of the new position, entry by entry and field by field.
#include <gtest/gtest.h>

#include <functional>

#include "board/move_text.h"
#include "eval/evaluation.h"
#include "eval/evaluation_tables.h"
#include "eval/update_eval.h"
#include "support/board_fixtures.h"
#include "support/eval_harness.h"

using namespace vek;
using enum FeatureEntry;

TEST(UpdateEvalAfterMove, RandomGamesFromTheStartMatchARebuild) {
    const evaltest::SeededWeights weights(1);
    evaltest::expectUpdatesMatchRebuild("startpos", 30, 160, 1);
}

TEST(UpdateEvalAfterMove, RandomGamesWithPiecesInHandMatchARebuild) {
    const evaltest::SeededWeights weights(2);
    evaltest::expectUpdatesMatchRebuild(
        "sfen l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w RGgsn5p 1", 15, 120, 2);
    evaltest::expectUpdatesMatchRebuild("sfen R8/2K1S1SSk/4B4/9/9/9/9/9/1L1L1L3 b RBGSNLP3g3n17p 1", 15, 120, 3);
    evaltest::expectUpdatesMatchRebuild("sfen 4k4/9/9/9/9/9/9/9/4K4 b RBGSNLPrb3g3s3n3l17p 1", 15, 120, 4);
}

namespace {

struct Step {
    const char* position;
    const char* move;
    std::function<void(const OpenMidEndingEval& before, const OpenMidEndingEval& after)> check;
};

}  // namespace

TEST(UpdateEvalAfterMove, HandAndGuardCounts) {
    const evaltest::SeededWeights weights(9);
    const Step steps[] = {
        {"sfen 4k4/9/9/9/9/9/9/9/4K4 b G2P 1", "G*5e",
         [](auto& b, auto& a) { EXPECT_EQ(a.handNonPawnCount[0], b.handNonPawnCount[0] - 1); }},
        {"sfen 4k4/9/9/9/9/9/9/9/4K4 b G2P 1", "P*5e",
         [](auto& b, auto& a) { EXPECT_EQ(a.handNonPawnCount[0], b.handNonPawnCount[0]); }},
        {"sfen 4k4/9/9/9/4+p4/4G4/9/9/4K4 b - 1", "5f5e",
         [](auto& b, auto& a) { EXPECT_EQ(a.handNonPawnCount[0], b.handNonPawnCount[0]) << "a tokin comes back a pawn"; }},
        {"sfen 4k4/9/9/9/4+s4/4G4/9/9/4K4 b - 1", "5f5e",
         [](auto& b, auto& a) { EXPECT_EQ(a.handNonPawnCount[0], b.handNonPawnCount[0] + 1); }},
        // A WHITE silver two files and two ranks from its king (5a) is in ring 2.
        {"sfen 4k4/9/6s2/9/9/9/9/9/4K1R2 b - 1", "3i3c",
         [](auto& b, auto& a) { EXPECT_EQ(a.kingGuardCounts[1][1], b.kingGuardCounts[1][1] - 1); }},
        {"sfen 4k4/9/8s/9/9/9/9/9/4K3R b - 1", "1i1c",
         [](auto& b, auto& a) { EXPECT_EQ(a.kingGuardCounts[1][0] + a.kingGuardCounts[1][1] + a.kingGuardCounts[1][2],
                                          b.kingGuardCounts[1][0] + b.kingGuardCounts[1][1] + b.kingGuardCounts[1][2]); }},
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
         [](auto& b, auto& a) { EXPECT_EQ(a[HAND_PIECES], b[HAND_PIECES] + handCountValues[2]); }},
        {"sfen 4k4/9/9/9/4p4/9/9/9/4K4 w 3p 1", "P*1e",
         [](auto& b, auto& a) { EXPECT_EQ(a[HAND_PIECES], b[HAND_PIECES] + handCountValues[2]); }},
    };
    for (const Step& step : steps) {
        const BoardState st = fixtures::position(step.position);
        OpenMidEndingEval before;
        buildEvaluation(before, st);
        before.cachedValue = 12345;  // a value computed for the parent is not inherited
        BoardState next;
        OpenMidEndingEval after;
        evaltest::makeMoveWithEvaluation(st, before, usi::strToMove(step.move, st), next, after);
        SCOPED_TRACE(std::string(step.position) + " " + step.move);
        step.check(before, after);
        EXPECT_EQ(after.cachedValue, EVAL_NOT_COMPUTED);
        EXPECT_EQ(after.progressLink, &before);
        OpenMidEndingEval rebuilt;
        buildEvaluation(rebuilt, next);
        EXPECT_EQ(evaltest::firstDifference(after, rebuilt), "");
    }
}
