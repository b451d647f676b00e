// The rook and bishop features: updated after each move they equal a fresh
// build, the colour mirror negates them, single weights give worked values,
// the reach tables score exactly the squares a walk along the rays finds, and
// majors on the edges keep every read on the board.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "eval/evaluation.h"
#include "eval/evaluation_tables.h"
#include "eval/major_pieces.h"
#include "support/board_fixtures.h"
#include "support/colour_mirror.h"
#include "support/eval_harness.h"
#include "support/random_games.h"

using namespace vek;
using fixtures::position;

namespace {

constexpr StageValues V{{1, -2, 3, 5}};

// Clears every table on entry and on leaving, so that a test can set single weights.
struct ClearedTables {
    ClearedTables() { clearEvaluationTables(); }
    ~ClearedTables() { clearEvaluationTables(); }
};

// An eval.bin block of `count` stage-major weights whose StageValues entry i is V.
Weights oneHot(uint32_t count, int i) {
    Weights w(count);
    const uint32_t d = count / 4;
    for (int s = 0; s < STAGE_COUNT; ++s) w[s * d + i] = int16_t(V.stages[s]);
    return w;
}

// BLACK's king frame minus WHITE's, as the combined entry takes them.
StageValues kingFrames(const BoardState& st) { return kingRookBishopValue<BLACK>(st) - kingRookBishopValue<WHITE>(st); }

using Feature = StageValues (*)(const BoardState&);

struct NamedFeature {
    const char* name;
    Feature value;
};

const NamedFeature FEATURES[] = {
    {"rookFileValue", rookFileValue},
    {"rookTargetValue", rookTargetValue},
    {"bishopFrontValue", bishopFrontValue},
    {"bishopKingDiagonalValue", bishopKingDiagonalValue},
    {"bishopsFacingValue", bishopsFacingValue},
    {"rooksFacingValue", rooksFacingValue},
    {"rookPairRankValue", rookPairRankValue},
    {"rookSilverKnightValue", rookSilverKnightValue},
    {"bishopSilverKnightValue", bishopSilverKnightValue},
    {"rookReachValue", rookReachValue},
    {"bishopReachValue", bishopReachValue},
    {"rookBishopForkTotal", rookBishopForkTotal},
    {"kingRookBishopValue", kingFrames},
};

// Both rooks in play with different owners on ranks that the colour mirror
// maps onto each other, with equal promotion: the pair weight is its own
// mirror image and is read unnegated, so the mirror cannot negate it.
bool rookPairIsItsOwnMirror(const BoardState& st) {
    const Piece a = st.pieces[38], b = st.pieces[39];
    auto rank = [](Piece r) { return r.square() ? rankOf(r.square()) : 0; };
    return a.owner() != b.owner() && (rank(a) == 0 ? rank(b) == 0 : rank(a) + rank(b) == 10) &&
           (a.ptype() == PROOK) == (b.ptype() == PROOK);
}

bool bothRooksInPlay(const BoardState& st) { return (st.usedPieces & PTYPE_PIECE_MASK[ROOK]) == PTYPE_PIECE_MASK[ROOK]; }

}  // namespace

TEST(MajorPieces, UpdatesMatchARebuildInGamesOfBothColours) {
    const evaltest::SeededWeights weights(22);
    evaltest::expectUpdatesMatchRebuild("startpos", 20, 160, 22);
    // WHITE first, every major dropped from hand and promoted along the way.
    evaltest::expectUpdatesMatchRebuild("sfen 4k4/9/9/9/9/9/9/9/4K4 w RBrb2G2g2S2s2N2n 1", 20, 150, 23);
    // Rooks on their back ranks with bishops next to the squares in front.
    evaltest::expectUpdatesMatchRebuild("sfen 3gk3r/4g4/2b1s4/9/9/9/6B2/4S4/R3K4 b G2N2n4P4p 1", 20, 150, 24);
    // A rook missing from the game, as in a handicap game.
    evaltest::expectUpdatesMatchRebuild("sfen lnsgkgsnl/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w b 1", 20, 150,
                                        25);
}

TEST(MajorPieces, TheColourMirrorNegatesEveryFeature) {
    const evaltest::SeededWeights weights(7);
    const std::vector<BoardState> positions = fixtures::gameAndLayoutPositions("startpos", 7, 6, 150);
    for (const BoardState& st : positions) {
        const BoardState mirror = fixtures::colourMirror(st);
        for (const NamedFeature& f : FEATURES) {
            if (f.value == rookPairRankValue && (!bothRooksInPlay(st) || rookPairIsItsOwnMirror(st))) continue;
            ASSERT_EQ(f.value(st), -f.value(mirror)) << f.name;
        }
    }
}

namespace {

struct WorkedCase {
    const char* name;
    const char* sfen;
    std::function<void()> setWeight;
    Feature feature;
    int times;  // the value is times * V; the colour mirror gives -times * V
};

}  // namespace

TEST(MajorPieces, OneWeightGivesTheWorkedValue) {
    const WorkedCase cases[] = {
        // Rook on rank 8, no own pawn on file 5, file distance 0 to the opponent king.
        {"rook facing the king on an open file", "4k4/9/9/9/9/9/9/4R4/3K5 w - 1",
         [] { evalTables().rookFileOppKingTable[10 * 7] = V; }, rookFileValue, 1},
        {"its own king one file away", "4k4/9/9/9/9/9/9/4R4/3K5 w - 1",
         [] { evalTables().rookFileOwnKingTable[90 * 1 + 10 * 7] = V; }, rookFileValue, 1},
        {"a dragon's file", "4k4/9/9/9/4+R4/9/9/9/3K5 w - 1",
         [] { evalTables().rookFileOppKingTable[810 + 10 * 4] = V; }, rookFileValue, 1},
        // Pawn 5c defended only by the gold on 4b.
        {"rook target with one gold defender", "8k/5g3/4p4/9/9/9/9/4R4/K8 b - 1",
         [] { evalTables().rookTargetDefenderTable[16 * PAWN + GOLD] = V; }, rookTargetValue, 1},
        {"a target with two defenders", "8k/3g1g3/4p4/9/9/9/9/4R4/K8 b - 1",
         [] { evalTables().rookTargetDefenderTable[16 * PAWN + GOLD] = V; }, rookTargetValue, 0},
        {"a rook in its promotion zone", "5g2k/4p4/4R4/9/9/9/9/9/K8 b - 1",
         [] { evalTables().rookTargetDefenderTable[16 * PAWN + GOLD] = V; }, rookTargetValue, 0},
        // Defended by the rook on 3c: the rook on 5h can move to all eight squares of its rank.
        {"a rook defender on another file adds the rook's mobility", "8k/9/4p1r2/9/9/9/9/4R4/K8 b - 1",
         [] { evalTables().rookTargetMobilityTable[9 * PAWN + 8] = V; }, rookTargetValue, 1},
        {"a dragon defender does not", "8k/9/4p1+r2/9/9/9/9/4R4/K8 b - 1",
         [] { evalTables().rookTargetMobilityTable[9 * PAWN + 8] = V; }, rookTargetValue, 0},
        // The bishop on 6g beside 6h, the empty square in front of the rook on 5i,
        // which only the gold WHITE holds could attack.
        {"bishop and rook fork", "8k/9/9/9/9/9/3B5/9/4R3K b g 1", [] { evalTables().rookBishopForkTable[4] = V; },
         rookBishopForkTotal, 1},
        // Now a tokin (cheaper than the knight beside it) and the gold in hand
        // against a silver on 6h; the gold on 5g defends the bishop.
        {"a fork by the cheapest attackers", "8k/9/9/9/9/2n6/3BG4/2+p6/2S1R3K b g 1",
         [] { evalTables().rookBishopForkTable[1 + 4 + 8 * PAWN + 128 * SILVER] = V; }, rookBishopForkTotal, 1},
        {"no fork without a gold in hand", "8k/9/9/9/9/9/3B5/9/4R3K b - 1",
         [] { evalTables().rookBishopForkTable[0] = V; }, rookBishopForkTotal, 0},
        // BLACK's king: own dragon 4 ranks ahead, WHITE's horse 2 files and 6 ranks ahead.
        {"promoted majors against the kings", "4k4/9/6+b2/9/4+R4/9/9/9/4K4 w - 1",
         [] { evalTables().kingRookBishopTable[23409 * 14 + 153 * (-4 + 8) + 17 * 2 + (-6 + 8)] = V; }, kingFrames, 1},
        {"and against WHITE's king", "4k4/9/6+b2/9/4+R4/9/9/9/4K4 w - 1",
         [] { evalTables().kingRookBishopTable[23409 * 13 + 153 * (-4 + 8) + 17 * 2 + (-2 + 8)] = V; }, kingFrames, -1},
        // BLACK's rook on rank 8 and WHITE's in hand read the negated weight of
        // the mirror image: BLACK's in hand and WHITE's on its rank 8.
        {"a rook in hand against one on the board", "4k4/9/9/9/9/9/9/7R1/4K4 b r 1",
         [] { setUpRookPairRankTable(oneHot(ROOK_PAIR_RANK_WEIGHT_COUNT, 10 * 2)); }, rookPairRankValue, -1},
        {"both rooks in one hand", "4k4/9/9/9/9/9/9/9/4K4 b 2R 1",
         [] { setUpRookPairRankTable(oneHot(ROOK_PAIR_RANK_WEIGHT_COUNT, 400)); }, rookPairRankValue, 1},
        // The dragon on rank 3 is the first rook: the pair is read with the
        // lower rank, the one in hand, first.
        {"a dragon and a rook in the same hand", "4k4/9/+R8/9/9/9/9/9/4K4 b R 1",
         [] { setUpRookPairRankTable(oneHot(ROOK_PAIR_RANK_WEIGHT_COUNT, 0 + 10 * 3 + 100 * (4 + 0 + 2 * 1))); },
         rookPairRankValue, 1},
        {"majors in hand have no reach", "4k4/9/9/9/9/9/9/9/4K4 b RBrb 1",
         [] { evalTables().rookReachSquareTable[0][(9 + 0) * 19 + 9] = V; }, rookReachValue, 0},
        // One own and one opponent piece between the bishop on 9i and the king on 1a.
        {"bishop behind two pieces on the king's diagonal", "8k/9/9/5p3/9/9/2P6/9/B3K4 b - 1",
         [] {
             evalTables().bishopDiagonalOwnTable[1] = V;
             evalTables().bishopDiagonalOppTable[1] = V;
             evalTables().bishopDiagonalAllTable[2] = V;
         },
         bishopKingDiagonalValue, 3},
        {"a bishop off the king's diagonals", "8k/9/9/9/9/9/9/9/1B2K4 b - 1",
         [] { evalTables().bishopDiagonalOppTable[8] = V; }, bishopKingDiagonalValue, 1},
        {"a horse seeing the king", "8k/9/9/9/9/9/9/9/+B3K4 w - 1", [] { evalTables().bishopDiagonalOwnTable[0] = V; },
         bishopKingDiagonalValue, 1},
        {"facing bishops with a pawn between", "4k4/9/6b2/9/4P4/9/2B6/9/4K4 b - 1",
         [] { evalTables().bishopsFacingTable[PAWN] = V; }, bishopsFacingValue, 1},
        // WHITE's silver on 7f attacks BLACK's bishop, BLACK's gold on 3d WHITE's.
        {"facing bishops that are attacked", "4k4/9/6b2/6G2/4P4/2s6/2B6/9/4K4 b - 1",
         [] { evalTables().bishopsFacingTable[16 * (1 + 2) + PAWN] = V; }, bishopsFacingValue, 1},
        {"facing rooks on a file with WHITE's pawn between", "8k/4r4/9/4p4/9/9/9/4R4/K8 b - 1",
         [] { evalTables().rooksFacingTable[64 + PAWN] = V; }, rooksFacingValue, -1},
        {"two pieces between", "8k/4r4/4s4/4p4/9/9/9/4R4/K8 b - 1",
         [] { evalTables().rooksFacingTable[64 + PAWN] = V; }, rooksFacingValue, 0},
        // Rook 2h, silver 3i, knight 2i: 9 (file - 1) + rank - 1 each.
        {"rook with silver and knight", "4k4/9/9/9/9/9/9/7R1/4K1SN1 b - 1",
         [] { evalTables().rookSilverKnightTable[6561 * 16 + 81 * 26 + 17] = V; }, rookSilverKnightValue, 1},
        // Bishop on file 8 folds to file 2, as do its silver and knight.
        {"bishop with silver and knight", "4k4/9/9/9/9/9/9/1B7/4K1SN1 b - 1",
         [] { evalTables().bishopSilverKnightTable[6561 * 16 + 81 * (9 * 6 + 8) + 9 * 7 + 8] = V; },
         bishopSilverKnightValue, 1},
        // The empty square in front of the bishop on 5e, 4 ranks ahead of its king.
        {"bishop with an empty front square", "4k4/9/9/9/4B4/9/9/9/4K4 b - 1",
         [] { setUpBishopFrontKingTable(oneHot(BISHOP_FRONT_KING_WEIGHT_COUNT, 153 * 16 + 17 * 0 + (-4 + 8))); },
         bishopFrontValue, 1},
        {"a front square the own side covers", "4k4/9/9/9/4BG3/9/9/9/4K4 b - 1",
         [] { setUpBishopFrontKingTable(oneHot(BISHOP_FRONT_KING_WEIGHT_COUNT, 153 * 16 + 17 * 0 + (-4 + 8))); },
         bishopFrontValue, 0},
        // The rook on 5h between the opponent king on 5a and the edge below 5i:
        // 5e, three ranks below that king, is an empty square it reaches.
        {"reach over an empty square", "4k4/9/9/9/9/9/9/4R4/3K5 w - 1",
         [] {
             evalTables().rookReachEmptyWeights[17 * 0 + 3 + 8] = V;
             setUpRookReachTables(Weights(REACH_WEIGHT_COUNT));
         },
         rookReachValue, 1},
        {"not over the rook's own square", "4k4/9/9/9/9/9/9/4R4/3K5 w - 1",
         [] {
             evalTables().rookReachEmptyWeights[17 * 0 + 7 + 8] = V;
             setUpRookReachTables(Weights(REACH_WEIGHT_COUNT));
         },
         rookReachValue, 0},
    };
    for (const WorkedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ClearedTables cleared;
        c.setWeight();
        const BoardState st = position(std::string("sfen ") + c.sfen);
        StageValues expected{};
        for (int i = 0; i < STAGE_COUNT; ++i) expected.stages[i] = c.times * V.stages[i];
        EXPECT_EQ(c.feature(st), expected);
        EXPECT_EQ(c.feature(fixtures::colourMirror(st)), -expected) << "mirrored";
    }
}

TEST(MajorPieces, MajorsInHandScoreOnlyTheRookPair) {
    const evaltest::SeededWeights weights(3);
    const BoardState st = position("sfen 4k4/9/9/9/9/9/9/9/4K4 b RBrb 1");
    for (const NamedFeature& f : FEATURES)
        if (f.value != rookPairRankValue) {
            EXPECT_EQ(f.value(st), StageValues{}) << f.name;
        }
    EXPECT_EQ(rookPairRankValue(st), evalTables().rookPairRankTable[0]);
}

namespace {

// The sources of one kind's reach set-up.
struct ReachSources {
    const std::vector<StageValues>& pieceWeights;  // [block][row][|dx|][8 - dy]
    const StageValues* emptyWeights;              // [block][|dx|][dy + 8]
    const StageValues* rowBase;
    bool bishop;
};

// The reach of one long piece against one king, found by walking its rays:
// the empty-square weight of every square it passes, the piece weight of
// every piece that ends a ray and, against the opponent king, the base of
// whatever ends it (the edge as row 1). Weights are looked up in the piece
// owner's frame, as the set-ups define them.
StageValues walkedReach(const BoardState& st, Piece piece, int kingIndex, const ReachSources& src) {
    const Side s = piece.owner();
    const int king = st.kingSquare(kingIndex == 0 ? opponent(s) : s);
    const int p = piece.ptype() == PROOK || piece.ptype() == PBISHOP;
    const int flip = s == BLACK ? 1 : -1;
    auto offset = [&](int q, int& dx, int& dy) {
        dx = flip * (fileOf(q) - fileOf(king));
        dy = flip * (rankOf(q) - rankOf(king));
    };
    StageValues sum{};
    for (int d : src.bishop ? std::vector<int>{UL, UR, DR, DL} : std::vector<int>{U, L, D, R}) {
        // Rooks: line 0 the file, 1 the rank. Bishops: line 0 rises (UR-DL), 1 falls (UL-DR).
        const int line = src.bishop ? (d == UR || d == DL ? 0 : 1) : (d == L || d == R);
        int q = piece.square() + DIRECTION_OFFSETS[d];
        int dx, dy;
        for (; st.board[q].isEmpty(); q += DIRECTION_OFFSETS[d]) {
            offset(q, dx, dy);
            const int cls = src.bishop ? (line == 0 ? dx >= 0 : dx < 0) : line;
            sum += src.emptyWeights[153 * (4 * kingIndex + 2 * p + cls) + 17 * std::abs(dx) + dy + 8];
        }
        const Piece end = st.board[q];
        if (end.isEdge()) {
            if (kingIndex == 0) sum += src.rowBase[1];
            continue;
        }
        const int row = end.ptype() + (end.owner() == s ? 16 : 0);
        offset(q, dx, dy);
        const int cls = src.bishop ? (line == 0 ? dx <= 0 : dx > 0) : line;
        sum += src.pieceWeights[32 * 153 * (4 * kingIndex + 2 * p + cls) + 153 * row + 17 * std::abs(dx) + 8 - dy];
        if (kingIndex == 0) sum += src.rowBase[row];
    }
    return sum;
}

std::vector<StageValues> randomStageValues(std::mt19937& rng, int count) {
    std::uniform_int_distribution<int> weight(-3000, 3000);
    std::vector<StageValues> values(count);
    for (StageValues& v : values)
        for (int32_t& x : v.stages) x = weight(rng);
    return values;
}

}  // namespace

TEST(MajorPieces, ReachTablesScoreTheSquaresOfAWalkAlongTheRays) {
    const ClearedTables cleared;
    std::mt19937 rng(5);
    const std::vector<StageValues> empty[2] = {randomStageValues(rng, REACH_EMPTY_WEIGHT_COUNT),
                                               randomStageValues(rng, REACH_EMPTY_WEIGHT_COUNT)};
    const std::vector<StageValues> base[2] = {randomStageValues(rng, 32), randomStageValues(rng, 32)};
    std::copy(empty[0].begin(), empty[0].end(), evalTables().rookReachEmptyWeights);
    std::copy(empty[1].begin(), empty[1].end(), evalTables().bishopReachEmptyWeights);
    std::copy(base[0].begin(), base[0].end(), evalTables().rookReachRowBase);
    std::copy(base[1].begin(), base[1].end(), evalTables().bishopReachRowBase);
    // The piece weights as the set-ups read their block: stage after stage.
    std::vector<StageValues> pieces[2];
    for (int b = 0; b < 2; ++b) {
        Weights w(REACH_WEIGHT_COUNT);
        std::uniform_int_distribution<int> weight(-3000, 3000);
        for (uint32_t i = 0; i < REACH_WEIGHT_COUNT; ++i) w[i] = int16_t(weight(rng));
        const int d = REACH_WEIGHT_COUNT / 4;
        for (int i = 0; i < d; ++i) pieces[b].push_back({{w[i], w[d + i], w[2 * d + i], w[3 * d + i]}});
        (b == 0 ? setUpRookReachTables : setUpBishopReachTables)(w);
    }

    std::vector<BoardState> positions = fixtures::randomGamePositions("startpos", 5, 4, 150);
    for (int i = 0; i < 300; ++i) positions.push_back(fixtures::build(fixtures::randomLayout(rng)));
    for (const BoardState& st : positions) {
        StageValues walked[2] = {};
        for (int n = 36; n < 40; ++n) {
            const Piece piece = st.pieces[n];
            if (!piece.isOnBoardPiece()) continue;
            const int b = n >= 38 ? 0 : 1;
            const ReachSources src{pieces[b], empty[b].data(), base[b].data(), b == 1};
            const StageValues v = walkedReach(st, piece, 0, src) + walkedReach(st, piece, 1, src);
            walked[b] += piece.owner() == BLACK ? v : -v;
        }
        ASSERT_EQ(rookReachValue(st), walked[0]);
        ASSERT_EQ(bishopReachValue(st), walked[1]);
    }
}

TEST(MajorPieces, ASecondLoadRebuildsTheSetUpTables) {
    const ClearedTables cleared;
    evaltest::seedEvaluationWeights(11);
    const BoardState st = position("sfen l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w RGgsn5p 1");
    const StageValues once[4] = {rookReachValue(st), bishopReachValue(st), bishopFrontValue(st), rookPairRankValue(st)};
    evaltest::seedEvaluationWeights(11);
    const StageValues twice[4] = {rookReachValue(st), bishopReachValue(st), bishopFrontValue(st),
                                  rookPairRankValue(st)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(once[i], twice[i]) << i;
        EXPECT_NE(once[i], StageValues{}) << i;
    }
}

// The fork test looks at squares beside the ones in front of a rook; for a
// rook on an edge file those lie beyond the cell array unless the square in
// front is known to be on the board. The sanitizer build catches any such read.
TEST(MajorPieces, MajorsOnTheEdgesKeepEveryReadOnTheBoard) {
    const evaltest::SeededWeights weights(13);
    const char* const edges[] = {
        "sfen 4k4/9/9/9/9/9/9/9/R3K3R b 2B 1",
        "sfen 4k4/9/9/9/9/9/9/R7R/4K4 b B 1",
        "sfen r3k3r/9/9/9/9/9/9/9/4K4 w bg 1",
        "sfen 4k4/r7r/9/9/9/9/9/9/4K4 w BG 1",
        "sfen +r3k3b/9/9/9/9/9/9/9/B3K3R b G 1",
        "sfen 4k3b/8r/9/9/9/9/9/R8/B3K4 w g 1",
    };
    for (const char* text : edges) {
        SCOPED_TRACE(text);
        const BoardState st = position(text);
        for (const NamedFeature& f : FEATURES) f.value(st);
        OpenMidEndingEval e;
        buildEvaluation(e, st);
        evaltest::expectUpdatesMatchRebuild(text, 4, 60, 13);
    }
}
