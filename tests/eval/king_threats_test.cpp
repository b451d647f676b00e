// The king-threat features: updated after each move they equal a fresh build,
// the colour mirror negates them, single weights give worked values, a
// fork-square set that stops being computed is marked whole, and a fork square
// without its partners is reported.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/make_move.h"
#include "board/move_text.h"
#include "board/position_text.h"
#include "eval/evaluation.h"
#include "eval/evaluation_tables.h"
#include "eval/king_threats.h"
#include "support/board_fixtures.h"
#include "support/colour_mirror.h"
#include "support/eval_harness.h"
#include "support/random_games.h"

using namespace vek;
using fixtures::position;

namespace {

constexpr StageValues V{{3, -5, 7, 11}};

// knightForkTable[pair] set to (first, second) through the set-up.
void setKnightForkPair(int pair, const StageValues& first, const StageValues& second) {
    Weights w(4096);
    for (int s = 0; s < STAGE_COUNT; ++s) {
        w[1024 * s + 2 * pair] = int16_t(first.stages[s]);
        w[1024 * s + 2 * pair + 1] = int16_t(second.stages[s]);
    }
    setUpKnightForkTable(w);
}

constexpr int forkPair(int h, int kindA, int kindB) { return 256 * h + 16 * kindA + kindB; }

SquareSet rotated(SquareSet set) {
    SquareSet r{};
    set.forEachSquare([&](int s) { r |= SINGLE_SQUARE_SET[rotateSquare(s)]; });
    return r;
}

StageValuesPair swappedNegated(const StageValuesPair& p) { return {-p.second, -p.first}; }

// The king-threat terms the evaluation takes, each as one value from BLACK's view.
const struct {
    const char* name;
    StageValues (*value)(const BoardState&);
} STAGE_FEATURES[] = {
    {"knightCheckValue", knightCheckValue},
    {"exposedPieceValue", [](const BoardState& st) { return exposedPieceValue<BLACK>(st) + exposedPieceValue<WHITE>(st); }},
    {"discoveredAttackValue",
     [](const BoardState& st) { return discoveredAttackValue<BLACK>(st) - discoveredAttackValue<WHITE>(st); }},
    {"promotedMinorPiecesValue", promotedMinorPiecesValue},
};

const struct {
    const char* name;
    int32_t (*value)(const BoardState&);
} INTEGER_FEATURES[] = {
    {"campFormationValue", campFormationValue},
    {"advancedKingValue", [](const BoardState& st) { return advancedKingValue<BLACK>(st) + advancedKingValue<WHITE>(st); }},
};

}  // namespace

TEST(KingThreats, UpdatesMatchARebuildInGamesOfBothColours) {
    const evaltest::SeededWeights weights(31);
    // Opening formations, then knights and promoted minors in play.
    evaltest::expectUpdatesMatchRebuild("startpos", 20, 160, 31);
    // Golds and silvers side by side two files apart, knights on both sides and in hand.
    evaltest::expectUpdatesMatchRebuild("sfen 3gkg3/9/2s3s2/2n6/9/6N2/2S3S2/9/3GKG3 b Nn 1", 20, 150, 33);
    // Kings and sliders on the edges and corners: every square a feature
    // looks at beside them must stay on the board.
    evaltest::expectUpdatesMatchRebuild("sfen k8/7l1/9/9/9/9/9/1L7/8K b RBNrbn 1", 20, 150, 34);
    evaltest::expectUpdatesMatchRebuild("sfen 8k/9/9/9/K8/9/9/9/9 w 2R2B2N2n 1", 20, 150, 35);
    // A handicap game: one bishop is in neither hand.
    evaltest::expectUpdatesMatchRebuild("sfen lnsgkgsnl/1r7/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1", 20, 150,
                                        36);
}

TEST(KingThreats, TheColourMirrorNegatesEveryFeature) {
    const evaltest::SeededWeights weights(41);
    std::vector<BoardState> positions = fixtures::gameAndLayoutPositions("startpos", 41, 6, 150);
    const std::vector<BoardState> knights =
        fixtures::randomGamePositions("sfen 3gkg3/9/2s3s2/2n6/9/6N2/2S3S2/9/3GKG3 b Nn 1", 42, 6, 100);
    positions.insert(positions.end(), knights.begin(), knights.end());

    int nonZero[std::size(STAGE_FEATURES) + std::size(INTEGER_FEATURES) + 1] = {};
    for (const BoardState& st : positions) {
        const BoardState mirror = fixtures::colourMirror(st);
        int k = 0;
        for (const auto& f : STAGE_FEATURES) {
            const StageValues v = f.value(st);
            ASSERT_EQ(v, -f.value(mirror)) << f.name;
            nonZero[k++] += !(v == StageValues{});
        }
        for (const auto& f : INTEGER_FEATURES) {
            const int32_t v = f.value(st);
            ASSERT_EQ(v, -f.value(mirror)) << f.name;
            nonZero[k++] += v != 0;
        }
        SquareSet sets[2], mirrorSets[2];
        const StageValuesPair forks = knightForkValue(st, sets);
        ASSERT_EQ(knightForkValue(mirror, mirrorSets), swappedNegated(forks));
        for (int s = 0; s < 2; ++s)
            ASSERT_EQ(mirrorSets[1 - s], sets[s] == NOT_COMPUTED_SQUARE_SET ? sets[s] : rotated(sets[s]));
        nonZero[k] += !(forks == StageValuesPair{});
        ASSERT_EQ(kingExposedFlag<BLACK>(st), kingExposedFlag<WHITE>(mirror));
        ASSERT_EQ(kingExposedFlag<WHITE>(st), kingExposedFlag<BLACK>(mirror));
    }
    for (int n : nonZero) EXPECT_GT(n, 20) << "too few positions with a value to compare";
}

namespace {

using Feature = StageValues (*)(const BoardState&);

struct WorkedCase {
    const char* name;
    const char* sfen;
    std::function<void()> setWeight;
    Feature feature;
    StageValues expected;
    // Read on the colour mirror, where it gives the negated value; the
    // feature itself when null.
    Feature mirrored = nullptr;
};

StageValues knightForkFirst(const BoardState& st) {
    SquareSet sets[2];
    return knightForkValue(st, sets).first;
}
StageValues knightForkSecond(const BoardState& st) {
    SquareSet sets[2];
    return knightForkValue(st, sets).second;
}
StageValues discoveredAttacks(const BoardState& st) {
    return discoveredAttackValue<BLACK>(st) - discoveredAttackValue<WHITE>(st);
}
StageValues exposedPieces(const BoardState& st) { return exposedPieceValue<BLACK>(st) + exposedPieceValue<WHITE>(st); }

}  // namespace

TEST(KingThreats, OneWeightGivesTheWorkedValue) {
    const WorkedCase cases[] = {
        // WHITE's king on 6b and rook on 4b: a BLACK knight dropped on 5d attacks both.
        {"knight fork of king and rook, forker to move", "9/3k1r3/9/9/9/9/9/9/4K4 b N 1",
         [] { setKnightForkPair(forkPair(0, KING, ROOK), V, {}); }, knightForkFirst, -V, knightForkSecond},
        {"the other value of the pair", "9/3k1r3/9/9/9/9/9/9/4K4 b N 1",
         [] { setKnightForkPair(forkPair(0, KING, ROOK), {}, V); }, knightForkSecond, -V, knightForkFirst},
        {"no knight to fork with",
         "9/3k1r3/9/9/9/9/9/9/4K4 b P 1",
         [] { setKnightForkPair(forkPair(1, KING, ROOK), V, {}); },
         knightForkFirst,
         {},
         knightForkSecond},
        // The gold on 5c defends the fork square.
        {"a defended fork square",
         "9/3k1r3/4g4/9/9/9/9/9/4K4 b N 1",
         [] { setKnightForkPair(forkPair(0, KING, ROOK), V, {}); },
         knightForkFirst,
         {},
         knightForkSecond},
        // No knight in hand, but the pawn on 1f attacks WHITE's loose promoted knight on 1e.
        {"access through a loose promoted knight", "9/3k1r3/9/9/8+n/8P/9/9/4K4 b - 1",
         [] { setKnightForkPair(forkPair(1, KING, ROOK), V, {}); }, knightForkFirst, -V, knightForkSecond},
        // WHITE forks BLACK's golds on 6g and 4g from 5e: added crosswise.
        {"golds forked by WHITE", "4k4/9/9/9/9/9/3G1G3/9/4K4 w n 1",
         [] { setKnightForkPair(forkPair(0, GOLD, GOLD), V, {}); }, knightForkSecond, V, knightForkFirst},
        {"the same golds on rank 2",
         "4k4/3G1G3/9/9/9/9/9/9/4K4 w n 1",
         [] { setKnightForkPair(forkPair(0, GOLD, GOLD), V, {}); },
         knightForkSecond,
         {},
         knightForkFirst},
        // BLACK's king on 5i: a WHITE knight on 6g or 4g would check it.
        {"knight check from hand", "4k4/9/9/9/9/9/9/9/4K4 b n 1", [] { evalTables().knightCheckRankTable[8] = V; },
         knightCheckValue, V},
        {"check squares defended",
         "4k4/9/9/9/9/9/9/4G4/4K4 b n 1",
         [] { evalTables().knightCheckRankTable[8] = V; },
         knightCheckValue,
         {}},
        {"a knight on the board reaching the check squares", "4k4/9/9/9/4n4/9/9/9/4K4 b - 1",
         [] { evalTables().knightCheckBase = V; }, knightCheckValue, V},
        // WHITE pieces between BLACK's king and a WHITE long piece.
        {"discovered attack on the king's file", "4k4/9/4r4/9/9/4s4/9/9/4K4 b - 1",
         [] { evalTables().discoveredAttackTable[16 * 0 + SILVER] = V; }, discoveredAttacks, V},
        {"with a lance behind it", "4k4/9/4l4/9/9/4s4/9/9/4K4 b - 1",
         [] { evalTables().discoveredAttackTable[16 * 4 + SILVER] = V; }, discoveredAttacks, V},
        {"on the king's rank", "4k4/9/9/9/9/9/9/9/r1g1K4 b - 1",
         [] { evalTables().discoveredAttackTable[16 * 1 + GOLD] = V; }, discoveredAttacks, V},
        {"on a diagonal beyond the king", "4k4/9/9/9/8b/9/6p2/9/4K4 b - 1",
         [] { evalTables().discoveredAttackTable[16 * 2 + PAWN] = V; }, discoveredAttacks, V},
        {"on a diagonal behind the king", "4k4/9/9/9/4K4/9/6p2/9/8b b - 1",
         [] { evalTables().discoveredAttackTable[16 * 3 + PAWN] = V; }, discoveredAttacks, V},
        // BLACK's loose gold on 5g, two squares from its king, under WHITE's rook on 1g.
        {"an exposed piece on the king's file", "4k4/9/9/9/9/9/4G3r/9/4K4 b - 1",
         [] { evalTables().exposedPieceTable[4 * GOLD + 2 + 1] = V; }, exposedPieces, V},
        {"adjacent to the king",
         "4k4/9/9/9/9/9/9/4G3r/4K4 b - 1",
         [] { evalTables().exposedPieceTable[4 * GOLD + 2 + 1] = V; },
         exposedPieces,
         {}},
        {"defended",
         "4k4/9/9/9/9/9/4G3r/4G4/4K4 b - 1",
         [] { evalTables().exposedPieceTable[4 * GOLD + 2 + 1] = V; },
         exposedPieces,
         {}},
        {"on a diagonal to the king under a bishop", "4k4/9/9/9/8b/9/6S2/9/4K4 b - 1",
         [] { evalTables().exposedPieceTable[4 * SILVER + 1] = V; }, exposedPieces, V},
        // Tokins on 3c and 2c against WHITE's king on 5a: the nearer one is left out.
        {"two promoted pieces on one side of the king", "4k4/9/6+P+P1/9/9/9/9/9/4K4 b - 1",
         [] { evalTables().promotedFileTable[3] = V; }, promotedMinorPiecesValue, V},
        {"one promoted piece",
         "4k4/9/6+P2/9/9/9/9/9/4K4 b - 1",
         [] { evalTables().promotedFileTable[2] = V; },
         promotedMinorPiecesValue,
         {}},
        {"one on the king's file and one elsewhere", "4k4/9/4+P1+S2/9/9/9/9/9/4K4 b - 1",
         [] {
             evalTables().promotedFileTable[2] = V;
             evalTables().promotedKingRankTable[9 * 0 + 2] = V;
             evalTables().promotedKingRankTable[81 + 9 * 8 + 2] = V;
         },
         promotedMinorPiecesValue, V + V + V},
        {"dragons are not counted",
         "4k4/9/6+R+R1/9/9/9/9/9/4K4 b - 1",
         [] { evalTables().promotedFileTable[3] = V; },
         promotedMinorPiecesValue,
         {}},
    };
    for (const WorkedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const evaltest::ClearedTables cleared;
        c.setWeight();
        const BoardState st = position(std::string("sfen ") + c.sfen);
        EXPECT_EQ(c.feature(st), c.expected);
        EXPECT_EQ((c.mirrored ? c.mirrored : c.feature)(fixtures::colourMirror(st)), -c.expected) << "mirrored";
    }
}

TEST(KingThreats, OneWeightGivesTheWorkedKingAttackValue) {
    // The start position with BLACK's king on 6h: kingIndex 12, WHITE's silver
    // on 7a index 6, both rooks index 16 in their owners' home frames.
    const char* const camp = "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B1K3R1/LNSG1GSNL b - 1";
    const int campEntry = 131220 * 1 + 90 * (81 * 12 + 6) + 16;
    const struct {
        const char* name;
        const char* sfen;
        std::function<void()> setWeight;
        int32_t (*feature)(const BoardState&);
        int32_t expected;
    } cases[] = {
        {"camp formation, bishops blocked", camp, [&] { evalTables().campFormationTable[campEntry] = 5; },
         campFormationValue, 5},
        {"own rook part", camp, [&] { evalTables().campFormationTable[campEntry + 45] = 5; }, campFormationValue, 5},
        {"a gold in hand", "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B1K3R1/LNS2GSNL b G 1",
         [&] { evalTables().campFormationTable[campEntry] = 5; }, campFormationValue, 0},
        {"a promoted piece", "lnsgkgsnl/1r5b1/pppppppp1/8+P/9/9/PPPPPPPP1/1B1K3R1/LNSG1GSNL b - 1",
         [&] { evalTables().campFormationTable[campEntry] = 5; }, campFormationValue, 0},
        // Without WHITE's bishop (handicap) BLACK's in hand has no partner: the
        // missing one is not a bishop in WHITE's hand.
        {"a bishop missing from the game", "lnsgkgsnl/1r7/ppppppppp/9/9/9/PPPPPPPPP/3K3R1/LNSG1GSNL b B 1",
         [&] { evalTables().campFormationTable[campEntry - 131220] = 5; }, campFormationValue, 0},
        // BLACK's king on 5e, band 1: WHITE's king and gold and three pawns in front.
        {"advanced king", "4kg3/9/3ppp3/9/4K4/9/9/9/9 b - 1", [] { evalTables().advancedKingTable[8 + 3] = 7; },
         [](const BoardState& st) { return advancedKingValue<BLACK>(st) + advancedKingValue<WHITE>(st); }, 7},
        {"band 0 reads entry 0 four times", "4kg3/9/3ppp3/4K4/9/9/9/9/9 b - 1",
         [] { evalTables().advancedKingTable[0] = 2; },
         [](const BoardState& st) { return advancedKingValue<BLACK>(st) + advancedKingValue<WHITE>(st); }, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const evaltest::ClearedTables cleared;
        c.setWeight();
        const BoardState st = position(std::string("sfen ") + c.sfen);
        EXPECT_EQ(c.feature(st), c.expected);
        EXPECT_EQ(c.feature(fixtures::colourMirror(st)), -c.expected) << "mirrored";
    }
}

TEST(KingThreats, KingExposureFlags) {
    const struct {
        const char* name;
        const char* sfen;
        int flag;  // BLACK's king's; the colour mirror gives WHITE's
    } cases[] = {
        {"an empty attacked neighbour", "4k4/9/9/9/9/9/9/r8/4K4 b - 1", 1},
        // The pawn on 9h beside the king on 9i, undefended: the lance and the
        // knight attack it twice.
        {"an own neighbour attacked twice", "l3k4/9/9/9/9/1n7/9/P8/K8 b - 1", 1},
        {"attacked once", "l3k4/9/9/9/9/9/9/P8/K8 b - 1", 0},
        // The pawn on 9g attacks it with the lance straight behind.
        {"attacked once with a long piece behind", "l3k4/9/9/9/9/9/p8/P8/K8 b - 1", 1},
        {"the knight alone", "4k4/9/9/9/9/1n7/9/P8/K8 b - 1", 0},
        {"an open knight check square", "4k4/9/9/9/9/9/9/9/4K4 b n 1", 1},
        {"nothing", "4k4/9/9/9/9/9/9/9/4K4 b - 1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BoardState st = position(std::string("sfen ") + c.sfen);
        EXPECT_EQ(kingExposedFlag<BLACK>(st), c.flag);
        EXPECT_EQ(kingExposedFlag<WHITE>(fixtures::colourMirror(st)), c.flag) << "mirrored";
    }
}

namespace {

// The object after the move, updated from the parent's.
OpenMidEndingEval evaluationAfter(const char* sfen, const char* move) {
    static BoardState parent, child;
    static OpenMidEndingEval parentEval;
    parent = position(std::string("sfen ") + sfen);
    buildEvaluation(parentEval, parent);
    OpenMidEndingEval childEval;
    evaltest::makeMoveWithEvaluation(parent, parentEval, usi::strToMove(move, parent), child, childEval);
    return childEval;
}

}  // namespace

TEST(KingThreats, ASetThatStopsBeingComputedIsMarkedWhole) {
    const evaltest::SeededWeights weights(43);
    // Before the drop the set against WHITE holds 5d, in its lower word.
    const BoardState before = position("sfen 9/3k1r3/9/9/9/9/9/9/4K4 b N 1");
    SquareSet sets[2];
    knightForkValue(before, sets);
    ASSERT_TRUE(sets[0].contains(makeSquare(5, 4)));
    ASSERT_NE(sets[0].low, 0u);
    // Dropped where it attacks nothing, the knight leaves BLACK no access.
    const OpenMidEndingEval after = evaluationAfter("9/3k1r3/9/9/9/9/9/9/4K4 b N 1", "N*1i");
    EXPECT_EQ(after.knightThreatSets[0], NOT_COMPUTED_SQUARE_SET);
    EXPECT_EQ(after.knightThreatSets[1], NOT_COMPUTED_SQUARE_SET);
    // Capturing WHITE's defended knight gives the access back and the set is rebuilt.
    knightForkValue(position("sfen 9/3k1r2r/9/9/9/9/9/8n/4K3L b - 1"), sets);
    ASSERT_EQ(sets[0], NOT_COMPUTED_SQUARE_SET);
    const OpenMidEndingEval regained = evaluationAfter("9/3k1r2r/9/9/9/9/9/8n/4K3L b - 1", "1i1h");
    EXPECT_TRUE(regained.knightThreatSets[0].contains(makeSquare(5, 4)));
    EXPECT_EQ(regained.knightThreatSets[0].high, 0u);
}

TEST(KingThreats, AForkSquareWithoutItsPartnersIsReported) {
    const evaltest::ClearedTables tables;
    // 5e against BLACK has its partners on 4g (empty here) and 6g.
    const BoardState st = position("sfen 4k4/9/9/9/9/9/3S5/9/4K4 b - 1");
    SquareSet set = SINGLE_SQUARE_SET[makeSquare(5, 5)];
    setKnightForkPair(forkPair(1, EMPTY, SILVER), V, -V);
    testing::internal::CaptureStderr();
    const StageValuesPair value = sumKnightForks<BLACK>(st, false, set);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              stateToUsiText(st) + "+ PIECE_EMPTY Piece(+,SILVER,num=22,Square(67))\n");
    EXPECT_EQ(value.first, -V) << "the kinds found are still used";
    EXPECT_EQ(value.second, V);
}
