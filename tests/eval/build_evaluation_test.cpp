// The evaluation built from scratch: zero weights give zero everywhere, the
// dump of the start position, the counts the build derives, and the
// features the evaluation object computes itself.
#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <sstream>

#include "eval/evaluation.h"
#include "eval/evaluation_tables.h"
#include "eval/king_forces.h"
#include "eval/piece_counts.h"
#include "eval/progress.h"
#include "support/board_fixtures.h"
#include "support/eval_harness.h"

using namespace vek;
using enum FeatureEntry;
using fixtures::position;

namespace {

OpenMidEndingEval built(const BoardState& st) {
    OpenMidEndingEval e;
    buildEvaluation(e, st);
    return e;
}

OpenMidEndingEval built(const char* text) { return built(position(text)); }

// Clears every table on leaving, so that a test can set single weights.
struct ClearedTables {
    ClearedTables() { clearEvaluationTables(); }
    ~ClearedTables() { clearEvaluationTables(); }
};

constexpr StageValues V{{3, -5, 7, 11}};

// A random layout with every piece in play: those it leaves out go into a
// random hand (the pawn shortage counts all eighteen pawns).
fixtures::Layout randomLayoutInPlay(std::mt19937& rng) {
    fixtures::Layout layout = fixtures::randomLayout(rng);
    int missing[16] = {};
    for (int n = 0; n < PIECE_COUNT; ++n) ++missing[PIECE_KIND_BY_NUMBER[n]];
    for (const fixtures::Placement& p : layout.pieces) --missing[unpromote(p.ptype)];
    for (int kind = KING; kind <= ROOK; ++kind)
        for (; missing[kind] > 0; --missing[kind])
            layout.pieces.push_back({rng() % 2 ? BLACK : WHITE, 0, 0, Ptype(kind)});
    return layout;
}

}  // namespace

TEST(BuildEvaluation, ZeroWeightsGiveZeroEverywhere) {
    const int32_t savedScale = evalTables().progressMax;
    evalTables().progressMax = 97;
    for (const char* text : {"startpos", "sfen l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w RGgsn5p 1",
                             "sfen 4k4/9/9/9/9/9/9/9/4K4 b RBGSNLPrb3g3s3n3l17p 1"}) {
        const OpenMidEndingEval e = built(text);
        for (int k = 0; k < FEATURE_ENTRY_COUNT; ++k)
            EXPECT_EQ(e[FeatureEntry(k)], StageValues{}) << text << " " << evaltest::featureEntryName(FeatureEntry(k));
        EXPECT_EQ(e.kingAttackValue, 0) << text;
        EXPECT_EQ(e.neighbourPairValue, 0) << text;
        EXPECT_EQ(e.kingTwoPieceValues[0], 0) << text;
        EXPECT_EQ(e.kingTwoPieceValues[1], 0) << text;
        EXPECT_EQ(evaluationValue(e), 0) << text;
        EXPECT_EQ(e.cachedValue, EVAL_NOT_COMPUTED) << text;
        EXPECT_EQ(e.progressLink, nullptr) << text;
    }
    evalTables().progressMax = savedScale;
}

TEST(BuildEvaluation, StartPositionDump) {
    std::ostringstream os;
    dumpEvaluation(built("startpos"), os);
    const char* zero = "{0,0,0,0}";
    std::ostringstream expected;
    auto z = [&](int n) {
        for (int i = 0; i < n; ++i) expected << (i ? "," : "") << zero;
    };
    expected << "0 \n"
             << "0 {0,0,0,0}\n1 0\n2 [0,0,]\n3 [0,0,]\n4 [0,0,]\n5 0\n"
             << "6 [[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,],]\n"
             << "7 [[0,0,0,0,0,0,0,0,],[0,0,0,0,0,0,0,0,],]\n"
             << "8 [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,]\n"
             << "9 [0,0,]\n";
    expected << "1 {" << zero << ',' << zero << "},{" << zero << ',' << zero << "}\n";
    expected << "2 {" << zero << ',' << zero << "},{" << zero << ',' << zero << "}\n";
    expected << "3 {" << zero << ',' << zero << "},{" << zero << ',' << zero << "},{" << zero << ',' << zero << "}\n";
    expected << "4 {" << zero << ',' << zero << "},{" << zero << ',' << zero << "}\n";
    expected << "5 ";
    z(2);
    expected << "\n7 ";
    z(3);
    expected << "\n8 ";
    z(3);
    expected << "\n9 ";
    z(7);
    expected << ",,," << zero << "\n10 " << zero << "\n11 ";
    z(5);
    expected << ",{" << zero << ',' << zero << "},";
    z(5);
    expected << "\n12 [{0,18446744073709551615},{0,18446744073709551615},]\n"
             << "15 [706306345472,354548973895,]\n"
             << "16 [706306113536,354548973568,]\n"
             << "19 [0,0,]\n"
             << "20 [0,0,]\n"
             << "21 [[2,2,0,],[2,2,0,],]\n"
             << "22 [[0,0,0,0,0,0,0,0,0,2,9,2,2,2,1,1,],[0,0,0,0,0,0,0,0,0,2,9,2,2,2,1,1,],],"
                "[[0,0,0,0,0,0,0,0,0,2,9,2,2,2,1,1,],[0,0,0,0,0,0,0,0,0,2,9,2,2,2,1,1,],]\n"
             << "0,0\n"
             << "30 +\n"
             << "31 4261477888\n"
             << "32 [0,0,]\n";
    EXPECT_EQ(os.str(), expected.str());
}

TEST(BuildEvaluation, StartPositionSnapshotsAreTheDefendedPieces) {
    // The numbers in the dump above: the pieces each side defends, and the
    // same without the unpromoted pawns.
    const BoardState st = position("startpos");
    const OpenMidEndingEval e = built(st);
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(e.effectedSnapshot[s], st.effectedPieces[s]);
        EXPECT_EQ(e.effectedNonPawnSnapshot[s], st.effectedPieces[s] & ~PTYPE_PIECE_MASK[PAWN]);
    }
    EXPECT_EQ(std::popcount(e.effectedSnapshot[0]), 14);  // 5 pawns, both silvers and golds, K, B, R, 2i N, 9i L
    // Every non-king kind with its owner that is in play: 7 per side.
    EXPECT_EQ(e.pieceKindMask, 0xfe00fe00u);
    EXPECT_EQ(built(position("sfen lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1")).sideToMove, WHITE);
}

TEST(BuildEvaluation, CountsOnBoardAndInHand) {
    // BLACK: horse 5c, tokin 6g, gold 6h, dragon 5h on the board, the rest in hand but for WHITE's
    // gold, silvers, knights, lances and one pawn.
    const OpenMidEndingEval e = built("sfen 4k4/9/4+B4/9/9/9/3+P5/3G+R4/4K4 b RB2G2S2N2L16Pg2s2n2lp 1");
    EXPECT_EQ(e.pieceCounts[PROOK], 1);
    EXPECT_EQ(e.boardPieceCounts[PROOK], 1);
    EXPECT_EQ(e.pieceCounts[ROOK], 1);
    EXPECT_EQ(e.boardPieceCounts[ROOK], 0);
    EXPECT_EQ(e.pieceCounts[PAWN], 16);
    EXPECT_EQ(e.pieceCounts[PPAWN], 1);
    EXPECT_EQ(e.pieceCounts[GOLD], 3);
    EXPECT_EQ(e.boardPieceCounts[GOLD], 1);
    EXPECT_EQ(e.pieceCounts[16 + PBISHOP], 0) << "the horse on 5c is BLACK's";
    EXPECT_EQ(e.pieceCounts[PBISHOP], 1);
    EXPECT_EQ(e.pieceCounts[16 + PAWN], 1);
    EXPECT_EQ(e.pieceCounts[KING], 0);
    EXPECT_EQ(e.handNonPawnCount[0], 1 + 1 + 2 + 2 + 2 + 2);
    EXPECT_EQ(e.handNonPawnCount[1], 1 + 2 + 2 + 2);
    EXPECT_TRUE(e.pieceKindMask & pieceKindBit(BLACK, PROOK));
    EXPECT_FALSE(e.pieceKindMask & pieceKindBit(WHITE, ROOK));
    EXPECT_TRUE(e.pieceKindMask & pieceKindBit(WHITE, PAWN));
    // The gold on 6h is in ring 1 of the king on 5i.
    EXPECT_EQ(e.kingGuardCounts[0][0], 1);
    EXPECT_EQ(e.kingGuardCounts[1][0] + e.kingGuardCounts[1][1] + e.kingGuardCounts[1][2], 0);
}

TEST(BuildEvaluation, KingGuardRings) {
    // Round the king on 5i: gold 4h ring 1, silver 5g ring 2, silver 8i ring
    // 3; silver 1i is four files away and silver 4f three ranks away.
    const OpenMidEndingEval e = built("sfen 4k4/9/9/9/9/5S3/4S4/5G3/1S2K3S b - 1");
    EXPECT_EQ(e.kingGuardCounts[0][0], 1);
    EXPECT_EQ(e.kingGuardCounts[0][1], 1);
    EXPECT_EQ(e.kingGuardCounts[0][2], 1);
}

TEST(BuildEvaluation, PiecesInHandOneTableForBothSides) {
    const ClearedTables tables;
    for (int n = 0; n < 40; ++n) evalTables().handCountValues[n] = StageValues{{n + 1, 0, 0, 100 * (n + 1)}};
    // BLACK: rook, two pawns; WHITE: two golds, a pawn.
    const OpenMidEndingEval e = built("sfen 4k4/9/9/9/9/9/9/9/4K4 b R2P2gp 1");
    const int black = (38 + 1) + (0 + 1) + (1 + 1);
    const int white = (26 + 1) + (27 + 1) + (0 + 1);
    EXPECT_EQ(e[HAND_PIECES], (StageValues{{black - white, 0, 0, 100 * (black - white)}}));
}

TEST(BuildEvaluation, PieceRanksCountFromTheFarSide) {
    const ClearedTables tables;
    for (int i = 0; i < 144; ++i) evalTables().pieceRankValues[i] = StageValues{{i, 1000 * i, 0, 0}};
    // BLACK king 5i (far-side rank 8), BLACK tokin 3c (rank 2); WHITE king 5a
    // (its far-side rank 8), WHITE pawn 2g (its far-side rank 2).
    const OpenMidEndingEval e = built("sfen 4k4/9/6+P2/9/9/9/7p1/9/4K4 b - 1");
    const int sum = (9 * KING + 8) + (9 * PPAWN + 2) - (9 * KING + 8) - (9 * PAWN + 2);
    EXPECT_EQ(e[PIECE_RANKS], (StageValues{{sum, 1000 * sum, 0, 0}}));
}

TEST(BuildEvaluation, PawnShortage) {
    const ClearedTables tables;
    evalTables().pawnShortageValue = V;
    const struct {
        const char* text;
        StageValues combined;
    } cases[] = {
        {"sfen 4k4/9/9/9/9/9/9/9/4K4 b 9P9p 1", {}},                  // exactly 9: never
        {"sfen 4k4/9/9/9/9/9/9/9/4K4 b 8P10p 1", {}},                 // 8, but a pawn in BLACK's hand
        {"sfen 4k4/9/ppppppppp/9/9/+p8/PPPPPPPP1/9/4K4 b - 1", V},    // 8, none in BLACK's hand
        {"sfen 4k4/9/9/9/9/9/9/9/4K4 b 10P8p 1", {}},                 // 10, but WHITE holds a pawn
        {"sfen 4k4/9/ppppppp2/9/9/9/PPPPPPPPP/9/4K4 b P 1", -V},      // 10, WHITE's hand empty
        {"sfen 4k4/9/pppppppp1/9/9/+P8/PPPPPPPPP/9/4K4 b - 1", -V},   // a tokin counts as a pawn
    };
    for (const auto& c : cases) EXPECT_EQ(built(c.text)[COMBINED], c.combined) << c.text;
}

TEST(BuildEvaluation, NonPawnHandTotals) {
    const ClearedTables tables;
    for (int n = 0; n < 21; ++n) evalTables().handNonPawnTotalValues[n] = StageValues{{n * n, 0, 0, 0}};
    const OpenMidEndingEval e = built("sfen 4k4/9/9/9/9/9/9/9/4K4 b RBGS3P2s 1");
    EXPECT_EQ(e[COMBINED], (StageValues{{4 * 4 - 2 * 2, 0, 0, 0}}));
    EXPECT_EQ(built("sfen 4k4/9/9/9/9/9/9/9/4K4 b RB3Pl 1")[COMBINED], (StageValues{{4 - 1, 0, 0, 0}}));
}

TEST(BuildEvaluation, BishopDropTarget) {
    const ClearedTables tables;
    for (int i = 0; i < 32; ++i) evalTables().bishopDropTargetValues[i] = StageValues{{i, 0, 0, 0}};
    auto combined = [](const char* text) { return built(text)[COMBINED].stages[OPENING]; };
    EXPECT_EQ(combined("sfen 4k4/9/9/9/9/9/9/9/4K4 b B 1"), 16) << "5c empty";
    EXPECT_EQ(combined("sfen 4k4/9/4s4/9/9/9/9/9/4K4 b B 1"), SILVER - 16 + 16);
    EXPECT_EQ(combined("sfen 4k4/9/4S4/9/9/9/9/9/4K4 b B 1"), SILVER + 16);
    // WHITE's target is 5g, seen with the owners exchanged.
    EXPECT_EQ(combined("sfen 4k4/9/9/9/9/9/4P4/9/4K4 b b 1"), -(PAWN - 16 + 16));
    EXPECT_EQ(combined("sfen 4k4/9/9/9/9/9/4p4/9/4K4 b b 1"), -(PAWN + 16));
    EXPECT_EQ(combined("sfen 4k4/9/9/9/9/9/9/9/4K4 b b 1"), -16);
    EXPECT_EQ(combined("sfen 4k4/9/9/9/9/9/9/9/4K4 b Bb 1"), 0);
    EXPECT_EQ(combined("sfen 4k4/9/4g4/9/9/9/9/9/4K4 b - 1"), 0) << "no bishop in hand";
}

TEST(KingForceCounts, FromTheProgressSetsAndSums) {
    // Given sets: BLACK's rook and gold reach WHITE's area; WHITE's bishop,
    // BLACK's king and gold reach BLACK's. Only the gold is defended.
    const BoardState st = position("sfen 4k4/9/9/9/9/9/9/3G3R1/4K2b1 b - 1");
    NewProgress P{};
    const int rook = st.board[makeSquare(2, 8)].number(), gold = st.board[makeSquare(6, 8)].number();
    const int king = st.board[makeSquare(5, 9)].number(), bishop = st.board[makeSquare(2, 9)].number();
    P.kingAreaEffects[1] = pieceBit(rook) | pieceBit(gold) | (uint64_t(3) << 56);  // counts beyond bit 39 ignored
    P.kingAreaEffects[0] = pieceBit(bishop) | pieceBit(king) | pieceBit(gold);
    P.kingAreaAttackSum[1] = 500;
    P.kingAreaAttackSum[0] = 4;
    P.kingAreaDefenceSum[0] = 9;
    P.kingAreaDefenceSum[1] = 128;
    const KingForceCounts k = kingForceCounts(P, st);
    EXPECT_EQ(k.attackOnWhiteArea, 127);
    EXPECT_EQ(k.attackOnBlackArea, 4);
    EXPECT_EQ(k.defenceOfBlackArea, 9);
    EXPECT_EQ(k.defenceOfWhiteArea, 127);
    EXPECT_EQ(k.blackAttackers, 2);
    EXPECT_EQ(k.whiteAttackers, 1);
    EXPECT_EQ(k.blackAttackersDefended, 1);
    EXPECT_EQ(k.whiteAttackersDefended, 0);
    EXPECT_EQ(k.blackDefenders, 2);
    EXPECT_EQ(k.whiteDefenders, 0);
    EXPECT_EQ(k.blackKingRank, 8);
    EXPECT_EQ(k.whiteKingRank, 8);
}

TEST(BuildEvaluation, TheSideToMoveOnlyChoosesThePairEntries) {
    const evaltest::SeededWeights weights(5);
    std::mt19937 rng(3);
    for (int i = 0; i < 20; ++i) {
        fixtures::Layout layout = fixtures::randomLayout(rng);
        layout.toMove = BLACK;
        const OpenMidEndingEval black = built(fixtures::build(layout));
        layout.toMove = WHITE;
        const OpenMidEndingEval white = built(fixtures::build(layout));
        EXPECT_EQ(black.sideToMove, BLACK);
        EXPECT_EQ(white.sideToMove, WHITE);
        OpenMidEndingEval flipped = white;
        flipped.sideToMove = BLACK;
        EXPECT_EQ(evaltest::firstDifference(flipped, black), "") << "layout " << i;
    }
}

TEST(BuildEvaluation, ColourMirrorNegatesTheOwnFeatures) {
    // Only the tables of the features built here carry weights.
    const ClearedTables tables;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> weight(-3000, 3000);
    auto seed = [&](StageValues& v) {
        for (int32_t& x : v.stages) x = weight(rng);
    };
    for (StageValues& v : evalTables().handCountValues) seed(v);
    for (StageValues& v : evalTables().handNonPawnTotalValues) seed(v);
    for (StageValues& v : evalTables().pieceRankValues) seed(v);
    seed(evalTables().pawnShortageValue);
    for (StageValues& v : evalTables().bishopDropTargetValues) seed(v);
    for (StageValues& v : evalTables().attackForceValues) seed(v);
    for (StageValues& v : evalTables().defenceForceValues) seed(v);
    for (int32_t& v : evalTables().kingAttackTable) v = weight(rng);
    const int32_t savedScale = evalTables().progressMax;
    evalTables().progressMax = 97;
    for (int i = 0; i < 40; ++i) {
        const fixtures::Layout layout = randomLayoutInPlay(rng);
        const OpenMidEndingEval e = built(fixtures::build(layout));
        const OpenMidEndingEval m = built(fixtures::build(fixtures::mirrored(layout)));
        for (FeatureEntry k : {PIECE_RANKS, HAND_PIECES, COMBINED})
            EXPECT_EQ(m[k], -e[k]) << evaltest::featureEntryName(k) << " layout " << i;
        EXPECT_EQ(m.kingAttackValue, -e.kingAttackValue) << i;
        EXPECT_EQ(evaluationValue(m), -evaluationValue(e)) << i;
    }
    evalTables().progressMax = savedScale;
}
