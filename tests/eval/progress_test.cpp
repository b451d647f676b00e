// The game-progress estimate: worked values of its terms and working data,
// the colour mirror, and the update after a move against a fresh set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "board/move_text.h"
#include "eval/evaluation.h"
#include "eval/evaluation_tables.h"
#include "eval/progress.h"
#include "support/board_fixtures.h"
#include "support/colour_mirror.h"
#include "support/eval_harness.h"
#include "support/random_games.h"

using namespace vek;
using fixtures::position;

namespace {

NewProgress progressOf(const BoardState& st) {
    OpenMidEndingEval e{};
    setUpProgress(e, st);
    return e.progress;
}

int number(const BoardState& st, int file, int rank) { return st.board[makeSquare(file, rank)].number(); }

constexpr StageValues V{{3, -5, 7, 11}};

}  // namespace

TEST(SetUpProgress, StartPosition) {
    const evaltest::SeededWeights weights(11);
    const NewProgress p = progressOf(position("startpos"));
    EXPECT_EQ(p.facingPawnFiles, 0);
    for (int code : p.threatCodes) EXPECT_EQ(code, 0);
    EXPECT_EQ(p.threatValues[0], StageValues{});
    EXPECT_EQ(p.threatValues[1], StageValues{});
    EXPECT_EQ(p.kingAreaStrongAttackers[0], 0u);
    EXPECT_EQ(p.kingAreaStrongAttackers[1], 0u);
    EXPECT_EQ(p.handPresence[0] | p.handPresence[1], 0);
}

TEST(SetUpProgress, KingAreaOfAKingInTheCorner) {
    // BLACK's king on 1i: its area is files 1..3, ranks 7..9, that is columns
    // 2..4 and rows 0..2 in its own view. WHITE's on 5a has all five columns.
    const evaltest::ClearedTables tables;
    ProgressTables& t = evalTables().progressTables;
    t.kingWindowValues[8][4][KING_WINDOW_COUNTS + 1] = 500;  // king 1i, window square 2h, one own effect
    t.kingAreaDiffWeights[16] = 30;                          // row 1, column 2, one own effect more
    const BoardState st = position("sfen 4k4/9/9/9/G8/9/9/9/8K b - 1");
    const int gold = number(st, 9, 5);
    t.progressPieceKingWeights[PIECE_KING_HALF + 153 * (GOLD - 2) + 17 * 8 + 4 + 8] = 7000;  // 8 files off, 4 ranks ahead
    t.progressPieceKingWeights[153 * (GOLD - 2) + 17 * 4 + 4 + 8] = 90000;  // 4 files off, 4 ranks in front of WHITE's king
    const NewProgress p = progressOf(st);

    EXPECT_EQ(p.kingAreaTerm[0], 500 + 30 + 7000);
    EXPECT_EQ(p.kingAreaTerm[1], 90000 + 30) << "5b is row 1, column 2 of WHITE's king";
    EXPECT_EQ(p.kingAreaAttackSum[0], 0);
    EXPECT_EQ(p.kingAreaDefenceSum[0], 3);
    EXPECT_EQ(p.kingAreaDefenceSum[1], 5);
    EXPECT_EQ(p.kingAreaEffects[0], pieceBit(BLACK_KING_NUMBER) | uint64_t(1) << 48);
    EXPECT_EQ(p.kingAreaEffects[1], pieceBit(WHITE_KING_NUMBER) | uint64_t(1) << 56);
    const uint8_t blackAttacked[8] = {31, 31, 24, 24, 24, 31, 31, 31}, blackSafe[8] = {0, 0, 3, 7, 7, 0, 0, 0};
    const uint8_t whiteAttacked[8] = {24, 24, 24, 24, 24, 31, 31, 31}, whiteSafe[8] = {7, 7, 3, 7, 7, 0, 0, 0};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(p.kingAreaAttackedRows[0][c], blackAttacked[c]) << c;
        EXPECT_EQ(p.kingAreaSafeRows[0][c], blackSafe[c]) << c;
        EXPECT_EQ(p.kingAreaAttackedRows[1][c], whiteAttacked[c]) << c;
        EXPECT_EQ(p.kingAreaSafeRows[1][c], whiteSafe[c]) << c;
    }
    EXPECT_EQ(p.threatCodes[gold], 0);
}

TEST(SetUpProgress, ThreatCodesByTheCheapestAttacker) {
    // WHITE's gold on 5e is attacked by a pawn and a rook, its silver on 9d by
    // the rook; the silver attacks the rook. Nothing is defended.
    const evaltest::ClearedTables tables;
    const BoardState st = position("sfen 4k4/9/9/s8/R3g4/4P4/9/9/4K4 b - 1");
    const int gold = number(st, 5, 5), silver = number(st, 9, 4), rook = number(st, 9, 5);
    const int goldCode = PAWN + 16 * GOLD + 256, silverCode = ROOK + 16 * SILVER + 256;
    ProgressTables& t = evalTables().progressTables;
    t.threatPairWeights[threatPairIndex(0, goldCode)] = 7;
    t.threatPairWeights[threatPairIndex(0, silverCode)] = 11;
    t.threatPairWeights[threatPairIndex(silverCode, goldCode)] = 1000;  // lower number first
    t.threatPairWeights[threatPairIndex(goldCode, silverCode)] = 50000;
    evalTables().threatPairValues[threatPairIndex(silverCode, goldCode)] = V;
    const NewProgress p = progressOf(st);
    EXPECT_EQ(p.threatCodes[gold], goldCode);
    EXPECT_EQ(p.threatCodes[silver], silverCode);
    EXPECT_EQ(p.threatCodes[rook], SILVER + 16 * ROOK + 256);
    EXPECT_EQ(p.threatCodes[number(st, 5, 6)], 0) << "unpromoted pawns are left out";
    EXPECT_EQ(p.commonTerm, 7 + 11 + 1000);
    EXPECT_EQ(p.threatValues[1], -V);
    EXPECT_EQ(p.threatValues[0], StageValues{});
}

TEST(SetUpProgress, ZoneControlWinsAnEvenExchangeWithALongPieceBehind) {
    // BLACK's lance and WHITE's gold both reach the empty 5c; the rook behind
    // the lance decides it.
    const evaltest::ClearedTables tables;
    evalTables().progressTables.zoneControlWeights[8 + LANCE - 8] = 100;
    evalTables().progressTables.zoneControlWeights[LANCE - 8] = 1;
    evalTables().zoneControlFirstValues[LANCE - 8] = V;
    const NewProgress backed = progressOf(position("sfen 4k4/4g4/9/4L4/9/9/9/4R4/4K4 b - 1"));
    EXPECT_EQ(backed.zoneControlKind[0][5], LANCE);
    EXPECT_EQ(backed.zoneControlCount[0][LANCE - 8], 1);
    EXPECT_EQ(backed.commonTerm, 100);
    EXPECT_EQ(backed.zoneControlValues, V);
    const NewProgress alone = progressOf(position("sfen 4k4/4g4/9/4L4/9/9/9/9/4K4 b - 1"));
    EXPECT_EQ(alone.zoneControlKind[0][5], 0);
    EXPECT_EQ(alone.commonTerm, 0);
    // Two lances: the first square counts in full, the second by the further weight.
    const NewProgress two = progressOf(position("sfen 4k4/9/9/7LL/9/9/9/9/4K4 b - 1"));
    EXPECT_EQ(two.zoneControlCount[0][LANCE - 8], 2);
    EXPECT_EQ(two.commonTerm, 101);
}

TEST(SetUpProgress, KingDangerByTheStrongPiecesReachingTheAreaOrInHand) {
    // Round BLACK's king on 5i: WHITE's gold and tokin, a rook and a silver
    // in WHITE's hand. WHITE's king on 9a has nothing against it.
    const evaltest::ClearedTables tables;
    const int code = 1 + 5 * 1 + 25 * 1 + 375 * 1;
    evalTables().progressTables.dangerFileWeights[5 * code + 5 - 1] = 1000;
    evalTables().progressTables.dangerRankWeights[9 * code + 8] = 7;
    evalTables().progressTables.dangerFileWeights[0] = 3;  // folded file 1
    evalTables().progressTables.dangerRankWeights[8] = 50;
    const BoardState st = position("sfen k8/9/9/9/9/9/3+p1g3/9/4K4 b rs 1");
    const NewProgress p = progressOf(st);
    EXPECT_EQ(p.kingAreaStrongAttackers[0], pieceBit(number(st, 6, 7)) | pieceBit(number(st, 4, 7)));
    EXPECT_EQ(p.kingDangerTerm[0], 1007);
    EXPECT_EQ(p.kingDangerTerm[1], 53);
}

TEST(SetUpProgress, HandAndFacingPawns) {
    const evaltest::ClearedTables tables;
    ProgressTables& t = evalTables().progressTables;
    t.handPresenceValues[66] = 1000;  // a rook and pawns
    t.facingPawnWeights[1] = 20;
    t.handPieceWeights[FIRST_PIECE_NUMBER[PAWN]] = 1;
    t.handPieceWeights[FIRST_PIECE_NUMBER[PAWN] + 1] = 2;
    t.handPieceWeights[FIRST_PIECE_NUMBER[PAWN] + 2] = 400;  // a third pawn would count
    t.handPieceWeights[FIRST_PIECE_NUMBER[ROOK]] = 4;
    const NewProgress p = progressOf(position("sfen 4k4/9/9/9/4p4/4P4/9/9/4K4 b R2P 1"));
    EXPECT_EQ(p.handPresence[0], 66);
    EXPECT_EQ(p.handPresence[1], 0);
    EXPECT_EQ(p.facingPawnFiles, 1);
    EXPECT_EQ(p.commonTerm, 1000 + 20 + 1 + 2 + 4);
    EXPECT_EQ(progressOf(position("sfen 4k4/9/9/4p4/9/4P4/9/9/4K4 b - 1")).facingPawnFiles, 0);
}

TEST(SetUpProgress, OverwritesAnObjectThatHoldsAnotherPosition) {
    const evaltest::SeededWeights weights(12);
    const BoardState a = position("sfen l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w RGgsn5p 1");
    const BoardState b = position("sfen 4k4/9/9/9/4p4/4P4/9/9/4K4 b R2P 1");
    OpenMidEndingEval reused{}, fresh{};
    setUpProgress(reused, a);
    setUpProgress(reused, b);
    setUpProgress(fresh, b);
    EXPECT_EQ(evaltest::firstDifference(reused, fresh), "");
}

TEST(SetUpProgress, ColourMirrorSwapsTheSides) {
    const evaltest::SeededWeights weights(13);
    // The mirror exchanges the two count bytes of every effect record, and
    // the kings' numbers.
    auto mirrored = [](uint64_t e) {
        const uint64_t kings = pieceBit(BLACK_KING_NUMBER) | pieceBit(WHITE_KING_NUMBER);
        e = (e & ~kings) | (e >> 1 & pieceBit(BLACK_KING_NUMBER)) | (e << 1 & pieceBit(WHITE_KING_NUMBER));
        return (e & 0x0000ffffffffffffull) | (e >> 8 & 0x00ff000000000000ull) | (e << 8 & 0xff00000000000000ull);
    };
    for (const char* start : {"startpos", "sfen 4k4/9/9/9/9/9/9/9/4K4 b RBGSNLPrb3g3s3n3l17p 1"})
        for (const BoardState& st : fixtures::randomGamePositions(start, 5, 4, 80)) {
            const NewProgress p = progressOf(st), m = progressOf(fixtures::colourMirror(st));
            SCOPED_TRACE(start);
            EXPECT_EQ(m.commonTerm, p.commonTerm);
            EXPECT_EQ(m.facingPawnFiles, p.facingPawnFiles);
            EXPECT_EQ(m.zoneControlValues, -p.zoneControlValues);
            for (int n = 0; n < PIECE_COUNT; ++n) EXPECT_EQ(m.threatCodes[n], p.threatCodes[n]) << n;
            for (int s = 0; s < 2; ++s) {
                const int o = 1 - s;
                EXPECT_EQ(m.threatValues[s], -p.threatValues[o]);
                EXPECT_EQ(m.kingAreaTerm[s], p.kingAreaTerm[o]);
                EXPECT_EQ(m.kingDangerTerm[s], p.kingDangerTerm[o]);
                EXPECT_EQ(m.handPresence[s], p.handPresence[o]);
                EXPECT_EQ(m.kingAreaStrongAttackers[s], p.kingAreaStrongAttackers[o]);
                EXPECT_EQ(m.kingAreaEffects[s], mirrored(p.kingAreaEffects[o]));
                EXPECT_EQ(m.kingAreaAttackSum[s], p.kingAreaAttackSum[o]);
                EXPECT_EQ(m.kingAreaDefenceSum[s], p.kingAreaDefenceSum[o]);
                for (int file = 1; file <= 9; ++file)
                    EXPECT_EQ(int(m.zoneControlKind[s][10 - file]), int(p.zoneControlKind[o][file]));
                for (int i = 0; i < 8; ++i) {
                    EXPECT_EQ(int(m.zoneControlCount[s][i]), int(p.zoneControlCount[o][i]));
                    EXPECT_EQ(int(m.kingAreaAttackedRows[s][i]), int(p.kingAreaAttackedRows[o][i]));
                    EXPECT_EQ(int(m.kingAreaSafeRows[s][i]), int(p.kingAreaSafeRows[o][i]));
                }
            }
            if (HasFailure()) return;
        }
}

TEST(UpdateProgress, RandomGamesMatchAFreshSetUp) {
    // Kings in the open with full hands: drops into the king areas, king
    // moves and promotions all the time; both sides to move first.
    const evaltest::SeededWeights weights(14);
    evaltest::expectUpdatesMatchRebuild("sfen 9/3k5/9/9/9/9/9/5K3/9 w RBGSNLPrb3g3s3n3l17p 1", 20, 120, 14);
    evaltest::expectUpdatesMatchRebuild("sfen ln5nl/2g1k1g2/1pspppsp1/p5p1p/9/P1P3P1P/1PSPPPSP1/2G1K1G2/LN5NL b RBrbp 1",
                                        20, 120, 15);
}

namespace {

struct Step {
    const char* position;
    const char* move;
    std::function<void(const NewProgress& before, const NewProgress& after)> check;
};

long codeCount(const NewProgress& p, int code) {
    return std::count(std::begin(p.threatCodes), std::end(p.threatCodes), code);
}
long threatenedCount(const NewProgress& p) { return PIECE_COUNT - codeCount(p, 0); }

using StepCheck = std::function<void(const NewProgress& before, const NewProgress& after)>;

// How many pieces carry the threat code before and after the move.
StepCheck codeCounts(int code, long before, long after) {
    return [=](const NewProgress& b, const NewProgress& a) {
        EXPECT_EQ(codeCount(b, code), before);
        EXPECT_EQ(codeCount(a, code), after);
    };
}

// The kind that BLACK controls the file's promotion-rank square with, before and after.
StepCheck blackZoneKinds(int file, int before, int after) {
    return [=](const NewProgress& b, const NewProgress& a) {
        EXPECT_EQ(b.zoneControlKind[0][file], before);
        EXPECT_EQ(a.zoneControlKind[0][file], after);
    };
}

}  // namespace

TEST(UpdateProgress, MovesThatChangeMoreThanTheirEffects) {
    const evaltest::SeededWeights weights(15);
    const Step steps[] = {
        // The silver leaves 4h, whose effects stay as they were: only its
        // occupant tells that the square is safe now.
        {"sfen 4k4/9/9/9/9/9/9/5S3/4K4 b - 1", "4h4g",
         [](auto& b, auto& a) { EXPECT_NE(a.kingAreaSafeRows[0][1], b.kingAreaSafeRows[0][1]); }},
        // The dragon reaches WHITE's gold on 6c by a step instead of along
        // the file: the same piece bears on the square, without its long bit.
        {"sfen 3+R5/9/3g5/9/5k3/9/9/9/4K4 b - 1", "6a7b",
         [](auto& b, auto& a) {
             EXPECT_EQ(a.kingAreaEffects[1] ^ b.kingAreaEffects[1], uint64_t(1) << (FIRST_PIECE_NUMBER[ROOK] + 8));
         }},
        // Drops: a pawn that faces another, the last piece of a kind.
        {"sfen 4k4/9/9/9/4p4/9/9/9/4K4 b P 1", "P*5f", [](auto&, auto& a) { EXPECT_EQ(a.facingPawnFiles, 1); }},
        {"sfen 4k4/9/9/9/9/9/9/9/4K4 b GP 1", "G*5e",
         [](auto& b, auto& a) {
             EXPECT_EQ(b.handPresence[0], 3);
             EXPECT_EQ(a.handPresence[0], 2);
         }},
        // A capture that takes a facing pawn and brings a new kind into the hand.
        {"sfen 4k4/9/9/9/4p4/4P4/9/9/4K4 w - 1", "5e5f",
         [](auto&, auto& a) {
             EXPECT_EQ(a.facingPawnFiles, 0);
             EXPECT_EQ(a.handPresence[1], 2);
         }},
        // King moves, with and without a capture; a promotion in the opponent's area.
        {"sfen 4k4/9/9/9/9/9/9/4g4/4K4 b - 1", "5i5h", [](auto&, auto&) {}},
        {"sfen 4k4/9/9/9/9/9/9/9/4K4 b - 1", "5i4h", [](auto&, auto&) {}},
        {"sfen 3gk4/9/4P4/9/9/9/9/9/4K4 b - 1", "5c5b+", [](auto&, auto&) {}},
        {"sfen 4k4/9/9/1S7/9/9/9/9/4K4 b - 1", "8d7c+", [](auto&, auto&) {}},
        // Threatened pieces: one taken, one whose attacker promotes on the
        // spot, one the king stops attacking, one a bishop reaches when a
        // silver steps off its diagonal.
        {"sfen 4k4/9/4g4/4P4/9/9/9/9/4K4 b - 1", "5d5c",
         [](auto& b, auto& a) { EXPECT_GT(threatenedCount(b), threatenedCount(a)); }},
        {"sfen 4k4/9/5g3/4S4/9/9/9/9/4K4 b - 1", "5d5c+",
         [](auto& b, auto& a) {
             EXPECT_EQ(codeCount(b, SILVER + 16 * GOLD + 256), 1);
             EXPECT_EQ(codeCount(a, PSILVER + 16 * GOLD + 256), 1);
         }},
        {"sfen 4k4/9/9/9/9/9/9/3g5/4K4 b - 1", "5i4i", codeCounts(KING + 16 * GOLD + 256, 1, 0)},
        {"sfen 4k4/9/6g2/9/9/9/2S6/9/B3K4 b - 1", "7g7f", codeCounts(BISHOP + 16 * GOLD + 256, 0, 1)},
        // Promotion-rank control: a drop fills a controlled square; a rook
        // comes behind, or leaves from behind, the gold that holds 5c evenly
        // against the silver, its line stopping at the gold and 5c untouched.
        {"sfen 4k4/9/9/4G4/9/9/9/9/4K4 b P 1", "P*4c", blackZoneKinds(4, GOLD, 0)},
        {"sfen 4k4/5s3/9/4G4/9/9/9/9/4K4 b R 1", "R*5h", blackZoneKinds(5, 0, GOLD)},
        {"sfen 4k4/5s3/9/4G4/9/9/9/4R4/4K4 b - 1", "5h3h", blackZoneKinds(5, GOLD, 0)},
    };
    for (const Step& step : steps) {
        const BoardState st = position(step.position);
        OpenMidEndingEval before;
        buildEvaluation(before, st);
        BoardState next;
        OpenMidEndingEval after;
        evaltest::makeMoveWithEvaluation(st, before, usi::strToMove(step.move, st), next, after);
        SCOPED_TRACE(std::string(step.position) + " " + step.move);
        step.check(before.progress, after.progress);
        OpenMidEndingEval rebuilt;
        buildEvaluation(rebuilt, next);
        EXPECT_EQ(evaltest::firstDifference(after, rebuilt), "");
    }
}
