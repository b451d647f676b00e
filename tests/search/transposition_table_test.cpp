// The transposition table: sizes, a failed allocation, the replacement rule,
// the compact move, the walks along a principal variation, and entries
// written by several threads.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <thread>

#include "board/make_move.h"
#include "board/move_text.h"
#include "board/rule_checks.h"
#include "eval/evaluation.h"
#include "movegen/gives_check.h"
#include "movegen/move_generators.h"
#include "search/compact_move.h"
#include "search/pv_walks.h"
#include "search/score.h"
#include "search/transposition_table.h"
#include "support/board_fixtures.h"
#include "support/random_games.h"

using namespace vek;
using fixtures::setUp;

namespace {

// Keys that share one cluster (their lower halves are equal).
PositionKey keyInCluster(uint32_t upper, uint32_t cluster = 7) { return PositionKey(upper) << 32 | cluster; }

}  // namespace

TEST(TranspositionTable, Sizes) {
    TranspositionTable table;
    EXPECT_FALSE(table.probe(keyInCluster(1))) << "no block before the first sizing";
    const struct {
        int megabytes;
        uint64_t clusters;
    } sizes[] = {{4, 65536}, {5, 65536}, {64, 1048576}, {1, 16384}, {8, 131072}, {0, 1024}};
    // A cluster takes 64 bytes here: 4 MB over 65536 clusters. The count is the largest power of
    // two that fits, so 5 MB gives the same as 4, while 0 MB still gets 1024 clusters. The list
    // shrinks the table as well as growing it.
    for (const auto& s : sizes) {
        table.resize(s.megabytes);
        EXPECT_EQ(table.clusters(), s.clusters) << s.megabytes;
    }
    table.resize(4);
    table.store(keyInCluster(1), 10, BOUND_EXACT, 8, 0x1234, 5, 0);
    table.resize(5);  // the same count: the contents stay
    ASSERT_TRUE(table.probe(keyInCluster(1)));
    EXPECT_EQ(table.probe(keyInCluster(1))->move, 0x1234);
    // One newSearch raises the generation to 1, so the last check can tell whether clear resets
    // it.
    table.newSearch();
    table.clear();
    EXPECT_FALSE(table.probe(keyInCluster(1)));
    EXPECT_EQ(table.currentGeneration(), 1) << "clearing keeps the generation";
}

// A death test suite runs before the others, so no worker runs yet when the
// child is forked.
TEST(TranspositionTableDeathTest, AFailedAllocationEndsTheProgramWithStatusOne) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            // A 32-bit address space cannot hold the block at all; a 64-bit
            // one gets 1 GB beyond what the process has mapped (the
            // sanitizers' shadow memory included).
            long pages = 0;
            std::ifstream("/proc/self/statm") >> pages;
            rlimit limit;
            limit.rlim_cur = limit.rlim_max = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(1) << 30);
            setrlimit(RLIMIT_AS, &limit);
            TranspositionTable table;
            table.resize(8192);
        },
        ::testing::ExitedWithCode(1), "^Failed to allocate 8192 MB for transposition table.\n$");
}

TEST(TranspositionTable, ReplacementRule) {
    TranspositionTable table;
    table.resize(1);
    table.store(keyInCluster(1), 10, BOUND_LOWER, 6, 0x0101, 3, 0);
    table.store(keyInCluster(1), 12, BOUND_UPPER, 4, 0, 3, 0);
    EXPECT_EQ(table.probe(keyInCluster(1))->move, 0x0101) << "a move of 0 keeps the entry's move";
    EXPECT_EQ(table.probe(keyInCluster(1))->value, 12);

    // Victims among four full entries: each case fills the cluster, then
    // stores a fifth key and names the key that must have gone.
    struct Case {
        const char* name;
        int depths[4];
        int currentExact;  // the entry written in the current generation as exact, or -1
        int evicted;
    } cases[] = {
        {"the shallowest of an old generation", {5, 3, 7, 1}, -1, 3},
        {"an exact entry of this generation survives a shallower old one", {10, 2, 8, 9}, 1, 2},
        {"a newer entry is kept even when deepest is old", {4, 9, 9, 9}, 0, 1},
    };
    // Case one loses depth 1, index 3. In case two depth 2 is the shallowest but is exact and
    // current, so the choice falls on 8, the least of the old 10, 8 and 9. In case three the old
    // entries tie at 9 and the one stored first, index 1, goes.
    for (const Case& c : cases) {
        table.clear();
        // The current entry has to wait for newSearch, because an entry carries the generation in
        // force when it is stored.
        for (int i = 0; i < 4; ++i)
            if (i != c.currentExact) table.store(keyInCluster(100 + i), 0, BOUND_LOWER, c.depths[i], 0x0202, 0, 0);
        table.newSearch();
        if (c.currentExact >= 0)
            table.store(keyInCluster(100 + c.currentExact), 0, BOUND_EXACT, c.depths[c.currentExact], 0x0303, 0, 0);
        table.store(keyInCluster(200), 0, BOUND_LOWER, 1, 0, 0, 0);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(!table.probe(keyInCluster(100 + i)), i == c.evicted) << c.name << " " << i;
        // The new key must not inherit 0x0202 from the entry it replaces; only a store under the
        // same key keeps an old move.
        EXPECT_EQ(table.probe(keyInCluster(200))->move, 0) << "an evicted entry takes the move 0";
    }
}

TEST(CompactMove, RoundTripsEveryLegalMove) {
    std::vector<BoardState> positions = fixtures::randomGamePositions("startpos", 11, 10, 80);
    for (const BoardState& st : fixtures::randomGamePositions("sfen 4k4/9/9/9/9/9/9/9/4K4 b RBGSNLPrbgsnl2p 1", 12, 10, 80))
        positions.push_back(st);
    for (const BoardState& st : positions) {
        ScoredMove moves[MAX_MOVES];
        for (ScoredMove* m = moves, *end = generateLegalMoves(st, moves); m != end; ++m) {
            const CompactMove code = encodeCompactMove(m->move);
            ASSERT_EQ(decodeCompactMove(code, st), m->move) << moveToUsi(m->move);
            // Bit 7 marks a drop and bit 15, the sign of the 16-bit value, a promotion.
            EXPECT_EQ((code & 0x80) != 0, m->move.isDrop());
            EXPECT_EQ(int16_t(code) < 0, m->move.isPromotion());
        }
    }
    const BoardState start = fixtures::position("startpos");
    // These four share the code 0, so a stored 0 cannot tell them apart. White's pass has a code
    // of its own and is decoded below with White to move.
    for (Move special : {MOVE_NONE, MOVE_DECLARE_WIN, movePass(BLACK), Move{1}}) EXPECT_EQ(encodeCompactMove(special), 0);
    EXPECT_EQ(encodeCompactMove(movePass(WHITE)), 0x80);
    BoardState whiteToMove = start;
    whiteToMove.sideToMove = WHITE;
    EXPECT_EQ(decodeCompactMove(0x80, whiteToMove), movePass(WHITE));
    // With bit 7 clear the first code reads as a board move, and with bit 7 set the second reads
    // as a drop, so both ways of decoding have to refuse bad fields.
    EXPECT_EQ(decodeCompactMove(0x7f7f, start), MOVE_NONE) << "no such square";
    EXPECT_EQ(decodeCompactMove(0x2d80 | 0x50, start), MOVE_NONE) << "no such kind";
}

TEST(PrincipalVariation, InsertThenExtract) {
    transpositionTable.resize(4);
    // Resizing to the same count keeps the old entries, so the table shared with other tests is
    // cleared separately.
    transpositionTable.clear();
    SearchPosition p;
    setUp(p, "startpos");
    // The array leaves room for an evaluation at each step of a walk. The first is built from the
    // root position, so this has to come after setUp.
    OpenMidEndingEval evals[MAX_PV_MOVES + 2];
    buildEvaluation(evals[0], p.state());
    p.eval = &evals[0];
    p.evalEnd = std::end(evals);
    // The line has a capture with promotion, a recapture and a drop of the bishop just won, so
    // later moves make sense only once the earlier ones are played.
    const char* line[] = {"7g7f", "3c3d", "8h2b+", "3a2b", "B*4e", "8c8d"};
    Move pv[MAX_PV_MOVES + 1];
    {
        BoardState st = p.state();
        int n = 0;
        for (const char* text : line) {
            pv[n] = usi::strToMove(text, st);
            makeMove(st, pv[n++]);
        }
        pv[n] = MOVE_NONE;
    }
    insertPvIntoTable(p, pv);
    EXPECT_EQ(p.currentState, &p.ownState) << "the walk unmakes its moves";

    Move extracted[MAX_PV_MOVES + 1];
    StateRecord record;
    BoardState slot;
    // The first move is supplied and played here; extraction then fills in from index 1 with what
    // the table holds for the position reached.
    extracted[0] = pv[0];
    p.makeSearchMove(pv[0], record, slot, false);
    extractPvFromTable(p, extracted, 1);
    p.unmakeSearchMove();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(extracted[i], pv[i]) << i;
    EXPECT_EQ(extracted[6], MOVE_NONE);

    std::ostringstream dump;
    dumpTableAlongPv(p, dump);
    std::istringstream lines(dump.str());
    std::string first;
    std::getline(lines, first);
    EXPECT_EQ(first, "tte->value=30002");
    EXPECT_NE(dump.str().find("tte->type=0\ntte->generation=0\ntte->depth=-254\ntte->static_value=0\n"
                              "move=Move(+,PAWN,Square(77)->Square(76))\n"),
              std::string::npos)
        << dump.str();
}

// A shuffle cycle stops the line at its repetition; a perpetual check runs on
// to the line's limit.
TEST(PrincipalVariation, RepetitionsAndTheLimit) {
    auto cycle = [](const char* position, std::vector<const char*> moves) {
        transpositionTable.resize(4);
        transpositionTable.clear();
        SearchPosition p;
        setUp(p, position);
        Move pv[MAX_PV_MOVES + 8];
        BoardState st = p.state();
        for (int i = 0; i < int(moves.size()); ++i) {
            pv[i] = usi::strToMove(moves[i], st);
            makeMove(st, pv[i]);
        }
        pv[moves.size()] = MOVE_NONE;
        insertPvIntoTable(p, pv);
        Move out[MAX_PV_MOVES + 8];
        extractPvFromTable(p, out, 0);
        int n = 0;
        while (out[n] != MOVE_NONE) ++n;
        return n;
    };
    // The gold and king are back on their first squares after 4 moves, so extraction ends there.
    EXPECT_EQ(cycle("sfen 4k4/9/9/9/9/9/9/9/G3K4 b - 1", {"9i9h", "5a5b", "9h9i", "5b5a"}), 4);
    // Each rook move gives check. The fifth move recreates the position after the first, so the
    // table entries form a closed loop that could be followed forever, and only the limit on moves
    // ends it.
    EXPECT_EQ(cycle("sfen 8k/9/R8/9/9/9/9/9/4K4 b - 1", {"9c9a", "1a1b", "9a9b", "1b1a", "9b9a"}), MAX_PV_MOVES);
}

// Several threads store and probe one cluster at once: every entry read back
// belongs to one store, whole. The check word shows a tear by the words that
// differ between the two stores; the fields here differ between any two keys
// in each way a tear can mix them (depth; move; static value; move XOR static
// value, which share the check word's lower half), as real entries almost
// always do.
TEST(TranspositionTable, ConcurrentEntriesStayWhole) {
    TranspositionTable table;
    table.resize(1);
    auto work = [&](unsigned seed) {
        std::mt19937 rng(seed);
        for (int i = 0; i < 100000; ++i) {
            const uint32_t upper = 1 + rng() % 64;
            const PositionKey key = keyInCluster(upper * 0x9e3779b1u, 3);  // keys look random, as real ones do
            const int value = int16_t(upper * 0x6c8f), depth = int(upper);
            const CompactMove move = CompactMove(upper * 257);
            const int staticValue = int16_t(move ^ uint16_t(upper * 0x3b9d));
            if (rng() & 1) {
                table.store(key, value, BOUND_EXACT, depth, move, staticValue, 0);
            } else if (const auto e = table.probe(key)) {
                ASSERT_EQ(e->value, value);
                ASSERT_EQ(e->depth, depth);
                ASSERT_EQ(e->move, move);
                ASSERT_EQ(e->staticValue, staticValue);
            }
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 4; ++t) threads.emplace_back(work, t + 1);
    for (std::thread& t : threads) t.join();
}
