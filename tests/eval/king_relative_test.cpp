// The king-relative and formation features: updated after each move they
// equal a fresh build, the colour mirror negates them, single weights give
// worked values, and the set-ups read only the rows they are meant to.
#include <gtest/gtest.h>

#include <vector>

#include "eval/evaluation.h"
#include "eval/evaluation_tables.h"
#include "eval/king_relative.h"
#include "support/board_fixtures.h"
#include "support/colour_mirror.h"
#include "support/eval_harness.h"
#include "support/random_games.h"
#include "support/worked_values.h"

using namespace vek;
using evaltest::ONE_WEIGHT;
using fixtures::position;

namespace {

// Kings in the corners behind golds, silvers and lances, a bishop in the
// middle, pieces of every kind in both hands.
constexpr const char* CORNER_CASTLES = "sfen k1g5l/1s5g1/ppp3n2/9/4B4/9/PPP2P3/1S5G1/K1G5L b RS2NL5Prbsnl6p 1";

// The value the evaluation adds for the side to move: the pair features
// store one value for each side to move.
template <typename Pair>
StageValues forSideToMove(const BoardState& st, const Pair& pair) {
    return st.sideToMove == BLACK ? pair.first : pair.second;
}

StageValues attackedPieces(const BoardState& st) {
    const StageValuesPair black = attackedPieceValue<BLACK>(st), white = attackedPieceValue<WHITE>(st);
    // Per king the pair is stored first for its own side to move.
    return st.sideToMove == BLACK ? black.first + white.second : black.second + white.first;
}

StageValues attackerPairs(const BoardState& st) { return forSideToMove(st, attackerPairValue(st)); }
StageValues pinnedPieces(const BoardState& st) {
    return pinnedDefendedPieceValue<BLACK>(st) - pinnedDefendedPieceValue<WHITE>(st);
}
StageValues piecesAgainstKings(const BoardState& st) { return pieceKingValue<BLACK>(st) + pieceKingValue<WHITE>(st); }

// The attacked-piece block b entry i (of 2448), as its eval.bin block holds it.
Weights attackedPieceBlock(int b, int i) {
    return evaltest::oneWeightBlock(ATTACKED_PIECE_WEIGHT_COUNT, 2448 * b + i);
}

}  // namespace

TEST(KingRelative, UpdatesMatchARebuildInGamesOfBothColours) {
    const evaltest::SeededWeights weights(20);
    evaltest::expectUpdatesMatchRebuild("startpos", 20, 160, 20);
    evaltest::expectUpdatesMatchRebuild(CORNER_CASTLES, 20, 150, 21);
    // WHITE first; every piece but the kings and lances starts in hand.
    evaltest::expectUpdatesMatchRebuild("sfen l3k3l/9/9/9/9/9/9/9/L3K3L w RB2G2S2N9Prb2g2s2n9p 1", 20, 150, 22);
}

TEST(KingRelative, TheColourMirrorNegatesEveryFeature) {
    const evaltest::SeededWeights weights(8);
    std::vector<BoardState> positions = fixtures::gameAndLayoutPositions("startpos", 8, 4, 150);
    const std::vector<BoardState> castles = fixtures::randomGamePositions(CORNER_CASTLES, 9, 4, 150);
    positions.insert(positions.end(), castles.begin(), castles.end());
    for (const BoardState& st : positions) {
        const BoardState m = fixtures::colourMirror(st);
        // The per-king forms trade places; the pinned pieces are each side's own sum.
        ASSERT_EQ(pinnedDefendedPieceValue<BLACK>(m), pinnedDefendedPieceValue<WHITE>(st));
        ASSERT_EQ(pinnedDefendedPieceValue<WHITE>(m), pinnedDefendedPieceValue<BLACK>(st));
        ASSERT_EQ(pieceKingValue<BLACK>(m), -pieceKingValue<WHITE>(st));
        ASSERT_EQ(pieceKingValue<WHITE>(m), -pieceKingValue<BLACK>(st));
        const StageValuesPair black = attackedPieceValue<BLACK>(st), white = attackedPieceValue<WHITE>(st);
        ASSERT_EQ(attackedPieceValue<BLACK>(m), (StageValuesPair{-white.first, -white.second}));
        ASSERT_EQ(attackedPieceValue<WHITE>(m), (StageValuesPair{-black.first, -black.second}));
        // The pair's two values belong to the two sides to move.
        const StageValuesPair pairs = attackerPairValue(st);
        ASSERT_EQ(attackerPairValue(m), (StageValuesPair{-pairs.second, -pairs.first}));
        ASSERT_EQ(silverFormationValue(m), -silverFormationValue(st));
        ASSERT_EQ(goldFormationValue(m), -goldFormationValue(st));
        ASSERT_EQ(lanceTargetValue(m), -lanceTargetValue(st));

        OpenMidEndingEval e, em;
        buildEvaluation(e, st);
        buildEvaluation(em, m);
        for (int ring = 0; ring < 3; ++ring) {
            ASSERT_EQ(em.kingGuardCounts[0][ring], e.kingGuardCounts[1][ring]);
            ASSERT_EQ(em.kingGuardCounts[1][ring], e.kingGuardCounts[0][ring]);
        }
    }
}

TEST(KingRelative, OneWeightGivesTheWorkedValue) {
    const StageValues V = ONE_WEIGHT;
    const evaltest::WorkedCase cases[] = {
        // The silver on 5g blocks the lance on 5a, two ranks from its king; the gold on 4h defends it.
        {"a defended silver pinned on its king's file by a lance", "4l3k/9/9/9/9/9/4S4/5G3/4K4 b - 1",
         [&] {
             evalTables().pinnedKindWeights[16 * 4 + SILVER] = V;
             setUpPinnedPieceTable();
         },
         pinnedPieces, 1},
        {"pinned by a rook: the file row without a threat", "4r3k/9/9/9/9/9/4S4/5G3/4K4 b - 1",
         [&] {
             evalTables().pinnedDistanceWeights[112 * 0 + 7 * SILVER + 1] = V;
             setUpPinnedPieceTable();
         },
         pinnedPieces, 1},
        // The gold on 4h blocks the bishop on 1e; WHITE's pawn on 4f is two squares in front of it.
        {"a gold pinned in front of its king with a pawn two squares ahead", "k8/9/9/9/8b/5p3/9/5G3/4K4 b - 1",
         [&] {
             evalTables().pinnedThreatWeights[16 * 1 + GOLD] = V;
             setUpPinnedPieceTable();
         },
         pinnedPieces, 1},
        {"a pawn further ahead threatens nothing", "k8/9/9/5p3/8b/9/9/5G3/4K4 b - 1",
         [&] {
             evalTables().pinnedThreatWeights[16 * 1 + GOLD] = V;
             setUpPinnedPieceTable();
         },
         pinnedPieces, 0},
        // Gold 6h, defended by its king on 5i: one file away, one rank ahead; material folded in.
        {"a defended gold beside its own king, with its material", "4k4/9/9/9/9/9/9/3G5/4K4 b - 1",
         [&] {
             evalTables().pieceValues[GOLD] = 100;
             evalTables().pieceKingWeights[2142 + 153 * (GOLD - 2) + 17 * 1 + 1 + 8] = V;
             setUpPieceKingTables();
         },
         piecesAgainstKings, 1, 100},
        // Gold 5e, undefended, four ranks beyond WHITE's king on 5a from BLACK's view.
        {"a loose gold against the opponent king reads the negated first half", "4k4/9/9/9/4G4/9/9/9/4K4 b - 1",
         [&] {
             evalTables().pieceKingLooseWeights[153 * (GOLD - 2) + 17 * 0 - 4 + 8] = V;
             setUpPieceKingTables();
         },
         piecesAgainstKings, 1},
        {"the gold's rank against its king's rank", "4k4/9/9/9/4G4/9/9/9/4K4 b - 1",
         [&] {
             evalTables().pieceRankKingRankWeights[32 * (9 * 8 + 4) + 16 + GOLD] = V;
             setUpPieceKingTables();
         },
         piecesAgainstKings, 1},
        // Silver 5h between the golds on 6i and 4i, its king on 5i one rank behind it.
        {"a silver with both retreats shut", "4k4/9/9/9/9/9/9/4S4/3GKG3 b - 1",
         [&] { evalTables().silverRetreatTable[7] = V; }, silverFormationValue, 1},
        {"and the pawn drop in front of it", "4k4/9/9/9/9/9/9/4S4/3GKG3 b - 1",
         [&] { evalTables().silverPawnThreatTable[9 * (-1 + 8) + 0] = V; }, silverFormationValue, 1},
        {"a WHITE pawn on the file that does not reach the front square", "4k4/9/4p4/9/9/9/9/4S4/3GKG3 b - 1",
         [&] { evalTables().silverPawnThreatTable[9 * (-1 + 8) + 0] = V; }, silverFormationValue, 0},
        {"a silver on the far rank has the edge in front", "S3k4/9/9/9/9/9/9/9/4K4 b - 1",
         [&] { evalTables().silverPawnThreatTable[9 * (-8 + 8) + 4] = V; }, silverFormationValue, 0},
        {"a gold with its king behind it", "4k4/9/9/9/9/9/9/4G4/4K4 b - 1",
         [&] {
             evalTables().goldRetreatWeights[7] = V;
             copyGoldTables();
         },
         goldFormationValue, 1},
        // Gold 1h: the edge on one side, its own silver on the other.
        {"a gold on the edge file with an own piece beside it", "4k4/9/9/9/9/9/9/7SG/4K4 b - 1",
         [&] {
             evalTables().goldSideWeights[0] = V;
             evalTables().goldSideWeights[5 + 7] = V;
             copyGoldTables();
         },
         goldFormationValue, 2},
        {"a gold that a knight could attack from 6c or 4c", "4k4/9/9/9/4G4/9/9/9/4K4 b - 1",
         [&] {
             evalTables().goldKnightThreatWeights[9 * (-4 + 8) + 0] = V;
             copyGoldTables();
         },
         goldFormationValue, 1},
        {"both knight squares taken", "4k4/9/3P1P3/9/4G4/9/9/9/4K4 b - 1",
         [&] {
             evalTables().goldKnightThreatWeights[9 * (-4 + 8) + 0] = V;
             copyGoldTables();
         },
         goldFormationValue, 0},
        // Gold 5e attacked by WHITE's pawn on 5d and undefended, four ranks in front of its king.
        {"an attacked loose gold against its own king", "4k4/9/9/4p4/4G4/9/9/9/4K4 b - 1",
         [&] { setUpAttackedPieceTable(attackedPieceBlock(6, 153 * GOLD + 17 * 0 - 4 + 8)); }, attackedPieces, 1},
        {"the same with WHITE to move", "4k4/9/9/4p4/4G4/9/9/9/4K4 w - 1",
         [&] { setUpAttackedPieceTable(attackedPieceBlock(7, 153 * GOLD + 17 * 0 - 4 + 8)); }, attackedPieces, 1},
        // Now defended by the pawn on 5f: against WHITE's king it reads the negated base of its kind.
        {"an attacked defended gold against the opponent king", "4k4/9/9/4p4/4G4/4P4/9/9/4K4 b - 1",
         [&] {
             evalTables().attackedPieceBase[16 * 0 + GOLD] = V;
             setUpAttackedPieceTable(Weights(ATTACKED_PIECE_WEIGHT_COUNT));
         },
         attackedPieces, 1},
        {"an attacked loose gold by its pawn attacker", "4k4/9/9/4p4/4G4/9/9/9/4K4 b - 1",
         [&] { setUpAttackerPairTable(evaltest::oneWeightBlock(ATTACKER_PAIR_WEIGHT_COUNT, 512 + 16 * GOLD + PAWN)); },
         attackerPairs, 1},
        {"and with WHITE to move", "4k4/9/9/4p4/4G4/9/9/9/4K4 w - 1",
         [&] { setUpAttackerPairTable(evaltest::oneWeightBlock(ATTACKER_PAIR_WEIGHT_COUNT, 768 + 16 * GOLD + PAWN)); },
         attackerPairs, 1},
        {"a lance facing the edge", "4k4/9/9/9/9/9/9/9/L3K4 b - 1", [&] { evalTables().lanceTargetTable[153] = V; },
         lanceTargetValue, 1},
        // Lance 9i up to WHITE's pawn on 9c: four files from both kings, 2 ranks
        // beyond WHITE's king and 6 ranks in front of its own.
        {"a lance facing an opponent pawn, against both kings", "4k4/9/p8/9/9/9/9/9/L3K4 b - 1",
         [&] {
             evalTables().lanceTargetTable[153 * PAWN + 17 * 4 - 2 + 8] = V;
             evalTables().lanceTargetTable[4896 + 153 * PAWN + 17 * 4 + 6 + 8] = V;
         },
         lanceTargetValue, 2},
        {"a lance behind its own pawn", "4k4/9/P8/9/9/9/9/9/L3K4 b - 1",
         [&] { evalTables().lanceTargetTable[153 * (16 + PAWN) + 17 * 4 - 2 + 8] = V; }, lanceTargetValue, 1},
    };
    evaltest::expectWorkedValues(cases);
}

// The file rows (0 and 4) have no threat weights: only rows 1..3 read them.
TEST(KingRelative, PinnedFileRowsReadNoThreatWeight) {
    const evaltest::ClearedTables cleared;
    for (StageValues& w : evalTables().pinnedThreatWeights) w = ONE_WEIGHT;
    setUpPinnedPieceTable();
    for (int row = 0; row < 4; ++row)
        for (int cell = 0; cell < 112; ++cell) {
            EXPECT_EQ(evalTables().pinnedPieceTable[112 * row + cell], StageValues{}) << "without threat, row " << row;
            EXPECT_EQ(evalTables().pinnedPieceTable[448 + 112 * row + cell], row == 0 ? StageValues{} : ONE_WEIGHT)
                << "with threat, row " << row;
        }
}

// A silver in hand has square 0; it must never count as a guard, whatever
// the king's square (it would read as two files and ranks from 2a).
TEST(KingRelative, SilversInHandGuardNoKing) {
    const evaltest::SeededWeights weights(4);
    const char* start = "sfen 7K1/9/9/9/9/9/9/9/4k4 b S 1";
    OpenMidEndingEval e;
    buildEvaluation(e, position(start));
    for (int ring = 0; ring < 3; ++ring) EXPECT_EQ(e.kingGuardCounts[0][ring], 0) << ring;
    evaltest::expectUpdatesMatchRebuild(start, 10, 40, 4);
}
