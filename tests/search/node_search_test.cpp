// The rules every node search keeps: an illegal last move, repetitions, the
// ply limit, the pawn-drop mate, no legal move, the table's empty values,
// stopping, and a root move that is always legal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "board/move_text.h"
#include "board/position_text.h"
#include "search/draw_value.h"
#include "search/node_search.h"
#include "search/search_flags.h"
#include "search/search_poll.h"
#include "search/thread_pool.h"
#include "search/transposition_table.h"
#include "support/board_fixtures.h"
#include "support/colour_mirror.h"
#include "support/random_games.h"
#include "support/reference_rules.h"
#include "support/search_harness.h"
#include "usi/benchmark_positions.h"

using namespace vek;
using fixtures::SearchHarness;

namespace {

// A node of the given kind at the given ply on the harness's position.
int searchAtPly(SearchHarness& h, int ply, int depth, bool pv = false, int alpha = -1) {
    SearchStackEntry* const ss = h.stacks->atPly(ply);
    (ss - 1)->ply = ply - 1;
    ss->mateTested = false;
    return pv ? searchNode<PV>(h.position, ss, -SCORE_INFINITE, SCORE_INFINITE, depth)
              : searchNode<NON_PV>(h.position, ss, alpha, alpha + 1, depth);
}

int quiesceAtPly(SearchHarness& h, int ply) {
    SearchStackEntry* const ss = h.stacks->atPly(ply);
    (ss - 1)->ply = ply - 1;
    return quiesce<NON_PV>(h.position, ss, -1, 0, 0);
}

// Plays the moves as the game did, so that their keys stand in the history.
struct GameLine {
    GameLine(SearchPosition& position, const std::vector<const char*>& moves) : records(moves.size()) {
        for (size_t i = 0; i < moves.size(); ++i)
            position.makeMoveWithHistory(usi::strToMove(moves[i], position.state()), records[i]);
    }
    std::vector<StateRecord> records;
};

// Mirrors a move text: squares turned by half a turn.
std::string mirroredText(const std::string& text) {
    std::string m = text;
    for (size_t i = 0; i + 1 < m.size(); ++i) {
        if (m[i] >= '1' && m[i] <= '9' && m[i + 1] >= 'a' && m[i + 1] <= 'i') {
            m[i] = char('1' + '9' - m[i]);
            m[i + 1] = char('a' + 'i' - m[i + 1]);
        }
    }
    return m;
}

}  // namespace

// The side not to move stands in check: the last move was illegal, and the
// node says so before anything else.
TEST(NodeSearch, KingLeftInCheckScoresAtOnce) {
    SearchHarness h("sfen 4k4/9/9/9/9/9/9/4r4/4K4 b - 1");
    StateRecord record;
    BoardState slot;
    h.position.makeSearchMove(usi::strToMove("5i4h", h.position.state()), record, slot, false);
    for (int depth : {2, 10}) EXPECT_EQ(searchAtPly(h, 1, depth), SCORE_MATE);
    EXPECT_EQ(quiesceAtPly(h, 1), SCORE_MATE);
    h.position.unmakeSearchMove();
}

// Kings walking to and fro repeat the position after four plies: a draw,
// which each side to move sees as drawValue from BLACK's view.
TEST(NodeSearch, RepetitionIsADraw) {
    SearchHarness h("sfen 4k4/9/9/9/9/9/9/9/4K4 b - 1");
    setDrawValue(10, BLACK);
    GameLine line(h.position, {"5i5h", "5a5b", "5h5i", "5b5a"});
    EXPECT_EQ(searchAtPly(h, 4, 6), 20);
    EXPECT_EQ(quiesceAtPly(h, 4), 20);
    GameLine more(h.position, {"5i5h"});
    EXPECT_EQ(searchAtPly(h, 5, 6), -20);
}

// A rook checks with every move while the king steps to and fro: the
// checking side loses the repetition, on whichever side of it the node
// stands; beyond the ply limit it is a draw again.
TEST(NodeSearch, PerpetualCheckLoses) {
    for (bool mirror : {false, true}) {
        SCOPED_TRACE(mirror);
        const BoardState start = fixtures::position("sfen 4k4/9/9/9/5R3/9/9/9/4K4 b - 1");
        SearchHarness h(mirror ? fixtures::colourMirror(start) : start);
        std::vector<const char*> cycle;
        std::vector<std::string> texts;
        for (const char* m : {"4e5e", "5a4a", "5e4e", "4a5a", "4e5e"})
            texts.push_back(mirror ? mirroredText(m) : m);
        for (const std::string& t : texts) cycle.push_back(t.c_str());
        GameLine checking(h.position, std::vector<const char*>(cycle.begin(), cycle.begin() + 4));
        EXPECT_EQ(searchAtPly(h, 4, 6), 4 - SCORE_MATE) << "the checking side is to move";
        EXPECT_EQ(quiesceAtPly(h, 4), 4 - (SCORE_MATE - 1));
        EXPECT_EQ(searchAtPly(h, 101, 6), 0);
        GameLine once(h.position, {cycle[4]});
        EXPECT_EQ(searchAtPly(h, 7, 6), SCORE_MATE - 7) << "the checked side is to move";
        EXPECT_EQ(quiesceAtPly(h, 7), SCORE_MATE - 7);
    }
}

// Below ply 100 a mate in one is still found; at ply 101 nothing is searched.
TEST(NodeSearch, PlyLimit) {
    SearchHarness h("sfen 4k4/9/4P4/9/9/9/9/9/4K4 b G 1");
    setDrawValue(-7, BLACK);
    EXPECT_EQ(searchAtPly(h, MAX_SEARCH_PLY, 4), SCORE_MATE - MAX_SEARCH_PLY);
    EXPECT_EQ(quiesceAtPly(h, MAX_SEARCH_PLY), SCORE_MATE - MAX_SEARCH_PLY);
    const uint64_t nodes = h.position.nodes;
    EXPECT_EQ(searchAtPly(h, MAX_SEARCH_PLY + 1, 4), -14);
    EXPECT_EQ(h.position.nodes, nodes);
}

// The only mate in one is a pawn drop, which the rules forbid: the search
// never plays it, and the side that drops it loses.
TEST(NodeSearch, PawnDropMateIsNeverPlayed) {
    const BoardState start = fixtures::position("sfen 8k/9/p5NG1/9/9/9/9/9/4K4 b P 1");
    for (const BoardState& st : {start, fixtures::colourMirror(start)}) {
        SCOPED_TRACE(stateToUsiText(st));
        const Move drop = usi::strToMove(st.sideToMove == BLACK ? "P*1b" : "P*9h", st);
        SearchHarness h(st);
        const int score = h.deepen(3);
        EXPECT_NE(h.bestMove(), drop);
        EXPECT_LT(score, SCORE_MATE - 1) << "no mate in one";
        // The generators leave the drop out of the quiescence search's quiet
        // checks, but a table move is tried as it is.
        transpositionTable.store(h.position.key(), SCORE_NONE, BOUND_NONE, NO_DEPTH, encodeCompactMove(drop), 0, 0);
        EXPECT_LT(quiesce<PV>(h.position, h.root, -SCORE_INFINITE, SCORE_INFINITE, 0), SCORE_MATE_THRESHOLD);

        StateRecord record;
        BoardState slot;
        h.position.makeSearchMove(drop, record, slot, true);
        h.stacks->atPly(0)->currentMove = drop;
        EXPECT_EQ(searchAtPly(h, 1, 4), SCORE_MATE - 1);
        EXPECT_EQ(quiesceAtPly(h, 1), SCORE_MATE - 1);
        h.position.unmakeSearchMove();
    }
}

// A side with no legal move has lost, in check or not.
TEST(NodeSearch, NoLegalMoveLoses) {
    SearchHarness h("sfen 1r2k4/9/9/9/9/9/9/8r/K8 b - 1");
    EXPECT_EQ(searchAtPly(h, 3, 4), 3 - SCORE_MATE);
    EXPECT_EQ(searchAtPly(h, 3, 4, true), 3 - SCORE_MATE);
}

// An entry without a search value neither cuts nor stands for the static
// value, whatever bound and depth it claims.
TEST(NodeSearch, TableEntriesWithoutValuesAreNotUsed) {
    SearchHarness h("startpos");
    transpositionTable.store(h.position.key(), SCORE_NONE, BOUND_LOWER, 100, 0, SCORE_NONE, 0);
    const int score = searchAtPly(h, 1, 4);
    EXPECT_LT(score, SCORE_MATE_THRESHOLD);
    EXPECT_EQ(h.stacks->atPly(1)->eval, 0) << "the static value is computed";

    transpositionTable.clear();
    transpositionTable.store(h.position.key(), SCORE_NONE, BOUND_EXACT, 100, 0, 0, 0);
    EXPECT_LT(searchAtPly(h, 1, 4, true), SCORE_MATE_THRESHOLD);
}

// Which entries end a node at once: deep enough and bounded on the side
// that decides; a mate beyond the window at any depth; at a PV node only an
// exact value deep enough. A cut-off renews the entry for this search.
TEST(NodeSearch, TableCutOffs) {
    struct Case {
        int value;
        Bound bound;
        int entryDepth;
        bool pv;
        int depth;
        bool cuts;
    } cases[] = {
        {100, BOUND_LOWER, 6, false, 6, true},     {100, BOUND_LOWER, 4, false, 6, false},
        {100, BOUND_UPPER, 6, false, 6, false},    {-100, BOUND_UPPER, 6, false, 6, true},
        {29950, BOUND_LOWER, 0, false, 6, true},   {-29950, BOUND_UPPER, 0, false, 6, true},
        {29950, BOUND_UPPER, 0, false, 6, false},  {100, BOUND_EXACT, 6, true, 6, true},
        {100, BOUND_LOWER, 6, true, 6, false},     {100, BOUND_EXACT, 4, true, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " bound " << int(c.bound) << " depth " << c.entryDepth
                                        << (c.pv ? " pv" : ""));
        SearchHarness h("startpos");
        transpositionTable.store(h.position.key(), scoreToTable(c.value, 1), c.bound, c.entryDepth, 0, 0, 0);
        transpositionTable.newSearch();
        const int score = searchAtPly(h, 1, c.depth, c.pv, 50);
        EXPECT_EQ(score == c.value, c.cuts) << score;
        if (c.cuts) {
            EXPECT_EQ(transpositionTable.probe(h.position.key())->generation, transpositionTable.currentGeneration());
        }
    }
}

// A search leaves the position as it found it.
TEST(NodeSearch, PositionIsRestored) {
    SearchHarness h("startpos");
    GameLine line(h.position, {"7g7f", "3c3d"});
    const StateRecord record = *h.position.currentRecord;
    const BoardState* state = h.position.currentState;
    const BoardState copy = *state;
    h.deepen(6);
    EXPECT_EQ(h.position.currentRecord, &line.records[1]);
    EXPECT_EQ(0, std::memcmp(h.position.currentRecord, &record, sizeof record));
    EXPECT_EQ(h.position.currentState, state);
    EXPECT_EQ(0, std::memcmp(state->board, copy.board, sizeof copy.board));
    EXPECT_EQ(0, std::memcmp(state->effects, copy.effects, sizeof copy.effects));
    EXPECT_EQ(h.position.consecutiveChecks[0], 0);
    EXPECT_EQ(h.position.consecutiveChecks[1], 0);
    EXPECT_EQ(h.position.eval, &h.stacks->evals[0]);
}

// "stop" ends the search at the next node; what follows it is left for the
// command loop.
TEST(NodeSearch, StopEndsTheSearchAndReadsNoFurther) {
    SearchHarness h("startpos");
    fixtures::ScriptedInput input({"stop", "isready"}, false);
    pollState.interval = 50;
    h.deepen(20);
    EXPECT_TRUE(searchFlags.stop);
    EXPECT_LT(h.position.nodes, 200u);
    ASSERT_EQ(fixtures::ScriptedInput::pending().size(), 1u);
    EXPECT_EQ(fixtures::ScriptedInput::pending().front(), "isready");
    EXPECT_EQ(h.position.currentState, &h.position.ownState);
}

// A cut-off on a split point above the thread stops its nodes at once.
TEST(NodeSearch, CutoffOnTheChainStops) {
    SearchHarness h("startpos");
    SplitRecord outer, inner;
    inner.parent = &outer;
    outer.cutoff = true;
    threadPool.slots[0].currentSplit = &inner;
    const uint64_t nodes = h.position.nodes;
    EXPECT_EQ(searchAtPly(h, 1, 8), 0);
    threadPool.slots[0].currentSplit = nullptr;
    EXPECT_EQ(h.position.nodes, nodes);
    EXPECT_FALSE(transpositionTable.probe(h.position.key()));
}

// Whatever the position, the move the search settles on at the root is
// legal under the full rules.
TEST(NodeSearch, RootMoveIsLegal) {
    int checked = 0;
    for (const char* start : {"startpos", "sfen l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w RGgsn5p 1"}) {
        const std::vector<BoardState> positions = fixtures::randomGamePositions(start, 41, 4, 80);
        for (size_t i = 0; i < positions.size(); i += 8) {
            const BoardState& st = positions[i];
            SCOPED_TRACE(stateToUsiText(st));
            SearchHarness h(st);
            h.deepen(3);
            const std::vector<Move> legal = ref::legalEngineMoves(st);
            if (legal.empty()) {
                EXPECT_EQ(h.bestMove(), MOVE_NONE);
                continue;
            }
            EXPECT_NE(std::find(legal.begin(), legal.end(), h.bestMove()), legal.end()) << moveToUsi(h.bestMove());
            ++checked;
        }
    }
    EXPECT_GT(checked, 60);
}

// One fixed search visits the same nodes on every target.
TEST(NodeSearch, FixedSearchNodeCounts) {
    struct Case {
        const char* position;
        int plies;
        uint64_t nodes;
    } cases[] = {
        {"startpos", 10, 5873},
        {benchmarkPositions[2], 6, 3576},
        {benchmarkPositions[9], 5, 12857},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        SearchHarness h(std::string(c.position) == "startpos" ? "startpos" : std::string("sfen ") + c.position);
        h.deepen(c.plies);
        EXPECT_EQ(h.position.nodes, c.nodes);
    }
}

TEST(DrawValue, ClampedBelowTheDecidedScores) {
    struct Case {
        int option;
        Side root;
        int expected;
    } cases[] = {
        {0, BLACK, 0},         {50, BLACK, 100},      {50, WHITE, -100},     {-30, WHITE, 60},
        {30000, BLACK, 14999}, {30000, WHITE, -14999}, {-30000, BLACK, -14999},
    };
    for (const Case& c : cases) {
        setDrawValue(c.option, c.root);
        EXPECT_EQ(drawValue, c.expected) << c.option;
        EXPECT_EQ(drawScore(BLACK), c.expected);
        EXPECT_EQ(drawScore(WHITE), -c.expected);
    }
    drawValue = 0;
}
