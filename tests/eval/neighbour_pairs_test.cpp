// Neighbour pairs and the king-plus-two-pieces sums: the index tables against
// their numbering rules, worked values with single weights, colour symmetry,
// and the incremental values against a fresh build over random games.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <utility>

#include "eval/evaluation.h"
#include "eval/evaluation_tables.h"
#include "eval/neighbour_pairs.h"
#include "support/board_fixtures.h"
#include "support/colour_mirror.h"
#include "support/eval_harness.h"

using namespace vek;
using fixtures::position;

namespace {

// The numbering rules written out for two concrete pieces.
struct Pc {
    Side owner;
    int file, rank, kind;
};

Pc turned(Pc p) { return {opponent(p.owner), 10 - p.file, 10 - p.rank, p.kind}; }

int blockBase(int i, int j) {
    int n = 0;
    for (int a = PPAWN; a <= ROOK; ++a)
        for (int b = a; b <= ROOK; ++b) {
            if (a == i && b == j) return n;
            n += a == b ? 11 : 13;
        }
    return -1;
}

int expectedPairNumber(Pc p, Pc q) {
    if (q.kind < p.kind || (q.kind == p.kind && p.owner == WHITE && q.owner == BLACK)) std::swap(p, q);
    const bool ownersTwins = p.kind == q.kind && p.owner != q.owner;
    int sign = 1;
    if (p.owner == WHITE && !ownersTwins) {
        p = turned(p);
        q = turned(q);
        sign = -1;
    }
    const int base = blockBase(p.kind, q.kind);
    const bool twins = p.kind == q.kind;
    const int rankGap = std::abs(p.rank - q.rank);
    const bool above = p.rank < q.rank;
    if (q.owner == BLACK) {
        if (rankGap == 2) return sign * (base + (twins ? 1 : above ? 1 : 2));
        if (rankGap == 1 && p.file != q.file) return sign * (base + (twins ? 2 : above ? 3 : 4));
        if (rankGap == 0) return sign * (base + (twins ? 3 : 5));
        return sign * (base + (twins ? 4 : 6));
    }
    if (rankGap == 2) return twins ? -(base + (above ? 6 : 5)) : sign * (base + (above ? 8 : 7));
    if (rankGap == 1 && p.file != q.file) return twins ? -(base + (above ? 8 : 7)) : sign * (base + (above ? 10 : 9));
    if (rankGap == 0) return twins ? -(base + 9) : sign * (base + 11);
    return twins ? -(base + (above ? 11 : 10)) : sign * (base + (above ? 13 : 12));
}

int expectedFileNumber(Pc p, Pc q) {
    if (p.owner != q.owner) return 0;
    if (p.owner == WHITE) return -expectedFileNumber(turned(p), turned(q));
    auto fbase = [](int u, int v) { return 1339 + 25 * (14 * (u - 2) + (v - 2)); };
    if (p.file != q.file) {
        if (std::min(p.file, q.file) >= 5) {
            p.file = 10 - p.file;
            q.file = 10 - q.file;
        }
        const Pc& high = p.file > q.file ? p : q;
        const Pc& low = p.file > q.file ? q : p;
        const int c = std::abs(p.rank - q.rank) == 2 ? 0 : std::abs(p.rank - q.rank) == 1 ? 1 : 2;
        return fbase(high.kind, low.kind) + 5 * low.file + c;
    }
    const int x = p.file <= 5 ? p.file : 10 - p.file;
    const Pc& larger = p.kind >= q.kind ? p : q;
    const Pc& smaller = p.kind >= q.kind ? q : p;
    const int c = p.kind == q.kind ? 4 : smaller.rank > larger.rank ? 3 : 4;
    return fbase(larger.kind, smaller.kind) + 5 * (x - 1) + c;
}

int expectedRankNumber(Pc p, Pc q) {
    if (p.owner != q.owner) return 0;
    if (p.owner == WHITE) return -expectedRankNumber(turned(p), turned(q));
    auto rbase = [](int u, int v) { return 6239 + 36 * (14 * (u - 2) + (v - 2)); };
    if (p.rank != q.rank) {
        const Pc& upper = p.rank < q.rank ? p : q;
        const Pc& other = p.rank < q.rank ? q : p;
        const int c = std::abs(p.rank - q.rank) == 2 ? 1 : p.file != q.file ? 2 : 4;
        return rbase(upper.kind, other.kind) + 4 * (upper.rank - 1) + c;
    }
    return rbase(std::max(p.kind, q.kind), std::min(p.kind, q.kind)) + 4 * (p.rank - 1) + 3;
}

// Kind index (PtypeO + 16) of every piece kind with its owner.
std::vector<int> pieceKindIndices() {
    std::vector<int> kinds;
    for (Side side : PLAYERS)
        for (int t = PPAWN; t <= ROOK; ++t) kinds.push_back(makePtypeO(side, t) + 16);
    return kinds;
}

Pc pieceOf(int kindIndex, int square) {
    return {ownerOf(kindIndex - 16), fileOf(square), rankOf(square), ptypeOf(kindIndex - 16)};
}

struct Numbers {
    int pair, file, rank;
    friend bool operator==(const Numbers&, const Numbers&) = default;
};

// The table numbers of the row piece on sr against the column piece on sc.
Numbers tableNumbers(int sr, PtypeO r, int sc, PtypeO c) {
    const int k = evalTables().neighbourSlotByOffset[256 + sr - sc];
    return {evalTables().neighbourPairIndex[k][r + 16][c + 16],
            evalTables().neighbourPairFileIndex[fileOf(sr)][k][r + 16][c + 16],
            evalTables().neighbourPairRankIndex[rankOf(sr)][k][r + 16][c + 16]};
}

// The neighbour-pair weights with w[n] = value, through the load's two set-ups.
void setNeighbourPairWeight(int n, int16_t value) {
    Weights& w = neighbourPairWeights();
    std::fill(w.begin, w.end, int16_t(0));
    w[n] = value;
    clearSelfSymmetricPairWeights(w);
    buildNeighbourPairValueTables(w);
}

int kingTwoPieceWeightIndex(int king, int a, int b) { return (king * KING_TWO_PIECE_PIECES + a) * KING_TWO_PIECE_PIECES + b; }

void setKingTwoPieceWeight(int king, int a, int b, int16_t value) {
    Weights w(KING_TWO_PIECE_WEIGHT_COUNT);
    w[kingTwoPieceWeightIndex(king, a, b)] = value;
    setUpKingTwoPieceTable(w);
}

OpenMidEndingEval built(const BoardState& st) {
    OpenMidEndingEval e;
    buildEvaluation(e, st);
    return e;
}

}  // namespace

TEST(NeighbourPairTables, SlotTableNamesTheTwelveOffsets) {
    for (int d = -256; d < 256; ++d) {
        int expected = -1;
        for (int k = 0; k < NEIGHBOUR_SLOT_COUNT; ++k)
            if (NEIGHBOUR_OFFSETS[k] == d) expected = k;
        EXPECT_EQ(evalTables().neighbourSlotByOffset[256 + d], expected) << d;
    }
}

TEST(NeighbourPairTables, EveryBoardPairGetsItsRuleNumbersFromEitherPiece) {
    const std::vector<int> kinds = pieceKindIndices();
    std::set<int> pairNumbers;
    int mismatches = 0;
    for (int sc = 0; sc < BOARD_CELLS; ++sc) {
        if (!isOnBoard(sc)) continue;
        for (int k = 0; k < NEIGHBOUR_SLOT_COUNT; ++k) {
            const int sr = sc + NEIGHBOUR_OFFSETS[k];
            if (!isOnBoard(sr)) continue;
            for (int a : kinds)
                for (int b : kinds) {
                    const Pc r = pieceOf(a, sr), c = pieceOf(b, sc);
                    const Numbers expected{expectedPairNumber(r, c), expectedFileNumber(r, c), expectedRankNumber(r, c)};
                    const Numbers fromRow = tableNumbers(sr, PtypeO(a - 16), sc, PtypeO(b - 16));
                    const Numbers fromColumn = tableNumbers(sc, PtypeO(b - 16), sr, PtypeO(a - 16));
                    if ((fromRow != expected || fromColumn != expected) && ++mismatches <= 5)
                        ADD_FAILURE() << "row " << a << " on " << sr << ", column " << b << " on " << sc << ": expected "
                                      << expected.pair << "/" << expected.file << "/" << expected.rank << ", row side "
                                      << fromRow.pair << "/" << fromRow.file << "/" << fromRow.rank << ", column side "
                                      << fromColumn.pair << "/" << fromColumn.file << "/" << fromColumn.rank;
                    pairNumbers.insert(std::abs(expected.pair));
                    EXPECT_TRUE(std::abs(expected.file) == 0 || (std::abs(expected.file) >= 1339 && std::abs(expected.file) <= 6238));
                    EXPECT_TRUE(std::abs(expected.rank) == 0 || (std::abs(expected.rank) >= 6239 && std::abs(expected.rank) <= 13294));
                }
        }
    }
    EXPECT_EQ(mismatches, 0);
    // The pair numbers use exactly 1..1337.
    EXPECT_EQ(pairNumbers.size(), 1337u);
    EXPECT_EQ(*pairNumbers.begin(), 1);
    EXPECT_EQ(*pairNumbers.rbegin(), 1337);
}

TEST(NeighbourPairTables, WorkedNumbers) {
    const PtypeO G = makePtypeO(BLACK, GOLD), S = makePtypeO(BLACK, SILVER), K = makePtypeO(BLACK, KING);
    const PtypeO g = makePtypeO(WHITE, GOLD), k = makePtypeO(WHITE, KING);
    const struct {
        const char* what;
        int sr;
        PtypeO r;
        int sc;
        PtypeO c;
        Numbers expected;
    } cases[] = {
        // Golds own the block after 987 numbers; same rank is their third.
        {"two golds side by side", makeSquare(5, 5), G, makeSquare(4, 5), G, {990, 3986, 10038}},
        // Files 5 and 6 are numbered as their mirror image on files 4 and 5.
        {"gold on 6e, silver on 5e", makeSquare(6, 5), G, makeSquare(5, 5), S, {1042, 5386, 12054}},
        {"gold on 4e, silver on 5e", makeSquare(4, 5), G, makeSquare(5, 5), S, {1042, 5386, 12054}},
        {"gold above a silver on one file", makeSquare(5, 5), G, makeSquare(5, 6), S, {1043, 5388, 10183}},
        {"king and gold on rank i", makeSquare(5, 9), K, makeSquare(4, 9), G, {901, 3636, 10018}},
        // The WHITE pair turned by half a turn, negated.
        {"WHITE king and gold on rank a", makeSquare(5, 1), k, makeSquare(6, 1), g, {-901, -3636, -10018}},
        // Equal kinds of different owners keep the BLACK piece's view, negated.
        {"BLACK gold below a WHITE gold", makeSquare(5, 6), G, makeSquare(5, 5), g, {-997, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(tableNumbers(c.sr, c.r, c.sc, c.c), c.expected) << c.what;
}

TEST(NeighbourPairValue, WorkedValuesWithOneWeight) {
    const evaltest::ClearedTables tables;
    const struct {
        const char* position;
        int weight;  // the one weight set to 100
        int32_t expected;
    } cases[] = {
        // A pair of golds beside the king: two king-gold pairs on one rank.
        {"sfen 4k4/9/9/9/9/9/9/9/3GKG3 b - 1", 901, 200},
        {"sfen 4k4/9/9/9/9/9/9/9/3GKG3 b - 1", 3636, 200},
        {"sfen 4k4/9/9/9/9/9/9/9/3GKG3 b - 1", 10018, 200},
        {"sfen 3gkg3/9/9/9/9/9/9/9/4K4 b - 1", 901, -200},
        // The golds themselves are two files apart: no pair.
        {"sfen 4k4/9/9/9/9/9/9/9/3GKG3 b - 1", 3986, 0},
        // A lone piece among empty and edge cells has no pair.
        {"sfen 4k4/9/9/9/4G4/9/9/9/4K4 b - 1", 990, 0},
        // Equal kinds of different owners weigh nothing, whatever the file says.
        {"sfen 4k4/9/9/9/4g4/4G4/9/9/4K4 b - 1", 997, 0},
        // Two ranks up and one file across is a neighbour too: the king below the gold.
        {"sfen 4k4/9/9/9/9/9/3G5/9/4K4 b - 1", 898, 100},
    };
    for (const auto& c : cases) {
        setNeighbourPairWeight(c.weight, 100);
        EXPECT_EQ(built(position(c.position)).neighbourPairValue, c.expected) << c.position << " w[" << c.weight << "]";
    }
}

TEST(KingTwoPieceValue, WorkedValuesWithOneWeight) {
    const evaltest::ClearedTables tables;
    // King index 5 * (rank' - 1) + file' - 1, piece index 7 * (9 * (rank' - 1) + file' - 1) + kind - GOLD,
    // on BLACK's squares turned by half a turn; files mirrored when the king's is above 5.
    const struct {
        const char* position;
        int king, a, b;  // the one weight set to 100
        int32_t black, white;
    } cases[] = {
        // A pair of golds beside the king on 5i: golds on 4i (35) and 6i (21).
        {"sfen 4k4/9/9/9/9/9/9/9/3GKG3 b - 1", 4, 21, 35, 100, 0},
        {"sfen 3gkg3/9/9/9/9/9/9/9/4K4 b - 1", 4, 21, 35, 0, -100},
        // The weights below the diagonal are overwritten by their mirror entries.
        {"sfen 4k4/9/9/9/9/9/9/9/3GKG3 b - 1", 4, 35, 21, 0, 0},
        // A king outside its camp counts nothing.
        {"sfen 4k4/9/9/9/9/3GKG3/9/9/9 b - 1", 4, 21, 35, 0, 0},
        // A promoted silver is never part of a pair.
        {"sfen 4k4/9/9/9/9/9/9/9/3+SKG3 b - 1", 4, 25, 35, 0, 0},
        {"sfen 4k4/9/9/9/9/9/9/9/3SKG3 b - 1", 4, 25, 35, 100, 0},
        // Rank 5 belongs to both halves: gold 5e (280), silver 4e (291).
        {"sfen 4k4/9/9/9/4GS3/9/9/9/4K4 b - 1", 4, 280, 291, 100, 0},
        {"sfen 4k4/9/9/9/3sg4/9/9/9/4K4 b - 1", 4, 280, 291, 0, -100},
        // A king on 4i is scored as its mirror image on 6i.
        {"sfen 4k4/9/9/9/9/9/9/9/2GKG4 b - 1", 3, 14, 28, 100, 0},
        {"sfen 4k4/9/9/9/9/9/9/9/4GKG2 b - 1", 3, 14, 28, 100, 0},
    };
    for (const auto& c : cases) {
        setKingTwoPieceWeight(c.king, c.a, c.b, 100);
        const OpenMidEndingEval e = built(position(c.position));
        EXPECT_EQ(e.kingTwoPieceValues[0], c.black) << c.position;
        EXPECT_EQ(e.kingTwoPieceValues[1], c.white) << c.position;
    }
}

TEST(NeighbourPairValue, ColourMirrorNegatesBothFeatures) {
    const evaltest::SeededWeights weights(23);
    std::mt19937 rng(23);
    for (int i = 0; i < 60; ++i) {
        const fixtures::Layout layout = fixtures::randomLayout(rng);
        const OpenMidEndingEval e = built(fixtures::build(layout));
        const OpenMidEndingEval m = built(fixtures::build(fixtures::mirrored(layout)));
        EXPECT_EQ(m.neighbourPairValue, -e.neighbourPairValue) << i;
        EXPECT_EQ(m.kingTwoPieceValues[0], -e.kingTwoPieceValues[1]) << i;
        EXPECT_EQ(m.kingTwoPieceValues[1], -e.kingTwoPieceValues[0]) << i;
    }
}

TEST(NeighbourPairValue, SeededWeightsReachBothFeatures) {
    // Otherwise the games below would compare zeros. (The start position is
    // its own colour mirror, so its neighbour-pair value is zero.)
    const evaltest::SeededWeights weights(5);
    const OpenMidEndingEval e = built(position("startpos moves 7g7f 3c3d 8h2b+"));
    EXPECT_NE(e.neighbourPairValue, 0);
    EXPECT_NE(e.kingTwoPieceValues[0], 0);
    EXPECT_NE(e.kingTwoPieceValues[1], 0);
}

TEST(NeighbourPairValue, UpdatesMatchARebuildInRandomGames) {
    const evaltest::SeededWeights weights(6);
    // Crowded camps: captures next to the origin, promotions, drops into the camp, king moves.
    evaltest::expectUpdatesMatchRebuild("startpos", 20, 140, 61);
    evaltest::expectUpdatesMatchRebuild(
        "sfen ln1g1g1nl/1ks2r3/1ppppsbpp/p4pp2/9/2P1P1P2/PPBP1P1PP/1SK1GS1R1/LN1G3NL b - 1", 20, 140, 62);
    evaltest::expectUpdatesMatchRebuild("sfen 4k4/9/9/9/9/9/9/9/4K4 b RBGSNLPrb3g3s3n3l17p 1", 20, 140, 63);
}
