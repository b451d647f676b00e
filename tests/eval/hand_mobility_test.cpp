// The hand and mobility features: updated after each move they equal a fresh
// build, the colour mirror negates them, single weights give worked values,
// and the set-ups build their tables from the blocks as the index rules say.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "eval/evaluation_tables.h"
#include "eval/hand_mobility.h"
#include "support/board_fixtures.h"
#include "support/colour_mirror.h"
#include "support/eval_harness.h"
#include "support/random_games.h"

using namespace vek;
using fixtures::position;

namespace {

constexpr StageValues V{{3, -5, 7, 11}};

// A block of `count` stage-major weights whose StageValues entry i is V.
Weights oneHot(uint32_t count, int i) {
    Weights w(count);
    for (int s = 0; s < STAGE_COUNT; ++s) w[s * (count / 4) + i] = int16_t(V.stages[s]);
    return w;
}

// The rook mobility block of every stage with weight i set to V's component.
void setRookMobilityWeight(int i) {
    for (int s = 0; s < STAGE_COUNT; ++s) {
        Weights w(ROOK_MOBILITY_WEIGHT_COUNT);
        w[i] = int16_t(V.stages[s]);
        setUpRookMobilityTable(w, s);
    }
}

StageValuesPair swappedNegated(const StageValuesPair& p) { return {-p.second, -p.first}; }

using Feature = StageValues (*)(const BoardState&);

const struct {
    const char* name;
    Feature value;
} FEATURES[] = {
    {"handKingRankValue", handKingRankValue},
    {"handKindsValue", handKindsValue},
    {"rookMobilityValue", rookMobilityValue},
    {"bishopMobilityValue", bishopMobilityValue},
    {"lanceMobilityValue", lanceMobilityValue},
};

}  // namespace

TEST(HandMobility, UpdatesMatchARebuildInGamesOfBothColours) {
    const evaltest::SeededWeights weights(51);
    evaltest::expectUpdatesMatchRebuild("startpos", 20, 160, 51);
    // Every kind dropped, taken back and dropped again, WHITE first.
    evaltest::expectUpdatesMatchRebuild("sfen 4k4/9/9/9/9/9/9/9/4K4 w RB2G2S2N2L9Prb2g2s2n2l9p 1", 20, 150, 52);
    // All eighteen pawns in one hand, rooks and lances on open files.
    evaltest::expectUpdatesMatchRebuild("sfen l3k3l/9/9/9/9/9/9/9/L1R1K1R1L b BG18Pbg 1", 20, 150, 53);
    // Rooks, bishops and lances on the edges and corners.
    evaltest::expectUpdatesMatchRebuild("sfen +r3k3b/l8/9/9/9/9/9/8L/B3K3R w SNsn 1", 20, 150, 54);
}

TEST(HandMobility, TheColourMirrorNegatesEveryFeature) {
    const evaltest::SeededWeights weights(61);
    const std::vector<BoardState> positions = fixtures::gameAndLayoutPositions("startpos", 61, 6, 150);
    int nonZero[std::size(FEATURES) + 2] = {};
    for (const BoardState& st : positions) {
        const BoardState mirror = fixtures::colourMirror(st);
        int k = 0;
        for (const auto& f : FEATURES) {
            const StageValues v = f.value(st);
            ASSERT_EQ(v, -f.value(mirror)) << f.name;
            nonZero[k++] += !(v == StageValues{});
        }
        const StageValuesPair order = handPieceOrderValue(st);
        ASSERT_EQ(handPieceOrderValue(mirror), swappedNegated(order));
        nonZero[k++] += !(order == StageValuesPair{});
        // The mirror exchanges the kings, and so their exposure flags.
        for (const uint8_t flags : {0, 1, 2, 3}) {
            const uint8_t bytes[2] = {uint8_t(flags & 1), uint8_t(flags >> 1)}, swapped[2] = {bytes[1], bytes[0]};
            const StageValues v = handCombinationValue(st, bytes);
            ASSERT_EQ(v, -handCombinationValue(mirror, swapped)) << int(flags);
            nonZero[k] += !(v == StageValues{});
        }
    }
    for (int n : nonZero) EXPECT_GT(n, 20) << "too few positions with a value to compare";
}

TEST(HandMobility, AHandOfEachKind) {
    // BLACK holds one piece of the kind; both kings on their own back ranks.
    const struct {
        Ptype kind;
        char letter;
        int combination;  // the hand's combination index
        int kindBit;      // its bit among the kinds held
    } hands[] = {
        {ROOK, 'R', 625, 6},  {BISHOP, 'B', 1875, 5}, {GOLD, 'G', 125, 4}, {SILVER, 'S', 25, 3},
        {KNIGHT, 'N', 5, 2},  {LANCE, 'L', 1, 1},     {PAWN, 'P', 0, 0},
    };
    for (int q = 0; q < 7; ++q) {
        const auto& h = hands[q];
        SCOPED_TRACE(h.letter);
        ASSERT_EQ(HAND_PTYPE_ORDER[q], h.kind);
        const evaltest::ClearedTables cleared;
        const char hand[2] = {h.letter, '\0'};
        const BoardState st = position("sfen 4k4/9/9/9/9/9/9/9/4K4 b " + std::string(hand) + " 1");
        const BoardState mirror = fixtures::colourMirror(st);
        const uint8_t safe[2] = {0, 0};

        // The combination table holds the weight of every non-empty part of the hand.
        setUpHandCombinationTable(oneHot(HAND_COMBINATION_WEIGHT_COUNT, h.combination),
                                  evalTables().handCombinationTable);
        const StageValues combination = h.kind == PAWN ? StageValues{} : V;
        EXPECT_EQ(handCombinationValue(st, safe), combination);
        EXPECT_EQ(handCombinationValue(mirror, safe), -combination) << "mirrored";

        // The first piece of the kind, on move; pawns take no slot.
        if (h.kind != PAWN) evalTables().handPieceOnMoveTable[FIRST_PIECE_NUMBER[h.kind] - 18] = V;
        const StageValuesPair order{h.kind == PAWN ? StageValues{} : V, {}};
        EXPECT_EQ(handPieceOrderValue(st), order);
        EXPECT_EQ(handPieceOrderValue(mirror), swappedNegated(order)) << "mirrored";

        // The first piece's step against WHITE's king on BLACK's rank 1.
        setUpHandKingRankTables(oneHot(HAND_KING_RANK_WEIGHT_COUNT, FIRST_PIECE_NUMBER[h.kind]));
        EXPECT_EQ(handKingRankValue(st), V);
        EXPECT_EQ(handKingRankValue(mirror), -V) << "mirrored";

        evalTables().handKindsTable[128 * (1 << h.kindBit)] = V;
        evalTables().handKindsTable[1 << h.kindBit] = -V;  // its antisymmetric twin
        EXPECT_EQ(handKindsValue(st), V);
        EXPECT_EQ(handKindsValue(mirror), -V) << "mirrored";
    }
}

TEST(HandMobility, HandCombinationTablesSumTheSubHands) {
    const evaltest::ClearedTables cleared;
    // One bishop and two golds; the empty hand's own weight.
    const int part = 1875 + 2 * 125;
    setUpHandCombinationTable(oneHot(HAND_COMBINATION_WEIGHT_COUNT, part), evalTables().handCombinationTable);
    setUpHandCombinationTable(oneHot(HAND_COMBINATION_WEIGHT_COUNT, 0), evalTables().handCombinationExposedTable);
    const int strides[6] = {1875, 625, 125, 25, 5, 1}, radix[6] = {3, 3, 5, 5, 5, 5};
    for (int c = 0; c < HAND_COMBINATION_COUNT; ++c) {
        bool holdsPart = true;
        for (int i = 0; i < 6; ++i) holdsPart &= c / strides[i] % radix[i] >= part / strides[i] % radix[i];
        ASSERT_EQ(evalTables().handCombinationTable[c], holdsPart ? V : StageValues{}) << c;
        ASSERT_EQ(evalTables().handCombinationExposedTable[c], c == 0 ? V : StageValues{}) << c;
    }
    // Two rooks and two bishops take index 5000; pawns are not counted.
    evalTables().handCombinationTable[5000] = V;
    const BoardState st = position("sfen 4k4/9/9/9/9/9/9/9/4K4 b 2R2B9P 1");
    const uint8_t none[2] = {0, 0}, black[2] = {1, 0}, white[2] = {0, 1}, both[2] = {1, 1};
    EXPECT_EQ(handCombinationValue(st, none), V);
    EXPECT_EQ(handCombinationValue(st, white), V);
    EXPECT_EQ(handCombinationValue(st, black), StageValues{}) << "WHITE's empty hand against BLACK's exposed king";
    // With both hands empty the exposed weights of the flags that are set cancel.
    const BoardState empty = position("sfen 4k4/9/9/9/9/9/9/9/4K4 b - 1");
    EXPECT_EQ(handCombinationValue(empty, white), V);
    EXPECT_EQ(handCombinationValue(empty, black), -V);
    EXPECT_EQ(handCombinationValue(empty, both), StageValues{});
}

namespace {

struct WorkedCase {
    const char* name;
    const char* sfen;
    std::function<void()> setWeight;
    Feature feature;
    StageValues expected;  // the colour mirror gives its negation
};

}  // namespace

TEST(HandMobility, OneWeightGivesTheWorkedValue) {
    const WorkedCase cases[] = {
        // The rook on 5e alone on its file and rank: 8 squares each way.
        {"a rook along an open file", "k8/9/9/9/4R4/9/9/9/8K b - 1", [] { setRookMobilityWeight(8); },
         rookMobilityValue, V},
        {"and along its rank", "k8/9/9/9/4R4/9/9/9/8K b - 1", [] { setRookMobilityWeight(9 + 8); }, rookMobilityValue,
         V},
        // WHITE's pawn on 5c can be taken, BLACK's on 5h cannot: 5d, 5c, 5f, 5g.
        {"a file closed by pieces of both sides", "k8/9/4p4/9/4R4/9/9/4P4/8K b - 1", [] { setRookMobilityWeight(4); },
         rookMobilityValue, V},
        {"a dragon's file", "k8/9/9/9/4+R4/9/9/9/8K b - 1", [] { setRookMobilityWeight(18 + 8); }, rookMobilityValue,
         V},
        {"both counts together", "k8/9/9/9/4R4/9/9/9/8K b - 1", [] { evalTables().rookMobilityTotalTable[16] = V; },
         rookMobilityValue, V},
        // Rook on file 5, rank 5: file 5 folds to 5, the king on 1i to file 1.
        {"by file", "k8/9/9/9/4R4/9/9/9/8K b - 1", [] { evalTables().rookMobilityFileTable[20 * 8 + 10 + 4] = V; },
         rookMobilityValue, V},
        {"by rank", "k8/9/9/9/4R4/9/9/9/8K b - 1", [] { evalTables().rookMobilityRankTable[36 * 8 + 9 * 0 + 4] = V; },
         rookMobilityValue, V},
        {"by the own king's file", "k8/9/9/9/4R4/9/9/9/8K b - 1",
         [] { evalTables().rookMobilityKingFileTable[90 * 8 + 45 + 9 * 4 + 0] = V; }, rookMobilityValue, V},
        // A rook on file 8 folds to 2, and the king on file 9 with it to 1.
        {"folded with its king", "k8/9/9/9/9/9/9/1R7/K8 b - 1",
         [] { evalTables().rookMobilityKingFileTable[90 * 8 + 9 * 1 + 0] = V; }, rookMobilityValue, V},
        {"by the distance to the own king", "k8/9/9/9/4R4/9/9/9/8K b - 1",
         [] { evalTables().rookMobilityKingDistanceTable[17 * 4 + 16] = V; }, rookMobilityValue, V},
        {"a dragon has no king terms",
         "k8/9/9/9/4+R4/9/9/9/8K b - 1",
         [] { evalTables().rookMobilityKingDistanceTable[17 * 4 + 16] = V; },
         rookMobilityValue,
         {}},
        // Shut in by its own pieces on all four sides.
        {"a rook with no move", "k8/9/9/4G4/3GRG3/4G4/9/9/8K b - 1", [] { setRookMobilityWeight(0); },
         rookMobilityValue, V},
        // The bishop on 5e reaches the corners along both diagonals.
        {"a bishop on the long diagonals", "9/9/9/9/4B4/9/9/9/1k5K1 b - 1",
         [] { evalTables().bishopMobilityDiagonalTable[8] = V; }, bishopMobilityValue, V + V},
        {"both diagonals together", "9/9/9/9/4B4/9/9/9/1k5K1 b - 1",
         [] { evalTables().bishopMobilityTotalTable[16] = V; }, bishopMobilityValue, V},
        {"a horse", "9/9/9/9/4+B4/9/9/9/1k5K1 b - 1", [] { evalTables().bishopMobilityTotalTable[18 + 16] = V; },
         bishopMobilityValue, V},
        // The lance on 1i up an open file; WHITE's on 9a down to BLACK's gold on 9g.
        {"a lance on an open file", "l3k4/9/9/9/9/9/G8/9/4K3L b - 1", [] { evalTables().lanceMobilityTable[8] = V; },
         lanceMobilityValue, V},
        {"up to a piece it can take", "l3k4/9/9/9/9/9/G8/9/4K3L b - 1", [] { evalTables().lanceMobilityTable[6] = V; },
         lanceMobilityValue, -V},
        {"an own piece straight in front", "4k4/9/9/9/9/9/9/8P/4K3L b - 1",
         [] { evalTables().lanceMobilityTable[0] = V; }, lanceMobilityValue, V},
        {"a promoted lance has none",
         "4k4/9/9/9/9/9/9/9/4K3+L b - 1",
         [] { evalTables().lanceMobilityTable[8] = V; },
         lanceMobilityValue,
         {}},
    };
    for (const WorkedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const evaltest::ClearedTables cleared;
        c.setWeight();
        const BoardState st = position(std::string("sfen ") + c.sfen);
        EXPECT_EQ(c.feature(st), c.expected);
        EXPECT_EQ(c.feature(fixtures::colourMirror(st)), -c.expected) << "mirrored";
    }
}
