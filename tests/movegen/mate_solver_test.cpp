// The mate-by-checks solver: known problems of 1, 3, 5 and 7 plies, positions
// without a mate, and soundness against a naive check-only reference search.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "board/make_move.h"
#include "board/move_text.h"
#include "board/position_text.h"
#include "movegen/mate_solver.h"
#include "support/board_fixtures.h"
#include "support/reference_mate.h"

using namespace vek;
using fixtures::position;

namespace {

std::string answer(const BoardState& st, int depth) {
    std::ostringstream os;
    answerGoMate(os, st, depth);
    return os.str();
}

// The reference's verdict on the solver's first move.
bool referenceConfirms(const BoardState& st, Move first, int depth) {
    BoardState after = st;
    makeMove(after, first);
    return ref::checkForcesMate(ref::fromState(after), depth);
}

}  // namespace

TEST(MateSolver, KnownProblems) {
    struct Problem {
        const char* sfen;
        int depth;
        const char* first;
    } problems[] = {
        {"sfen 4k4/9/4P4/9/9/9/9/9/4K4 b G 1", 0, "G*5b"},
        {"sfen 8k/9/8G/9/9/9/9/9/7K1 b B 1", 2, "B*9i"},
        {"sfen 6g1k/6BRB/7l1/9/9/9/9/9/6K2 b R 1", 2, "3b2a+"},
        {"sfen 5S1kp/9/9/6+B2/9/9/9/9/6K2 b S 1", 2, "S*3b"},
        {"sfen 9/7k1/8g/9/5R+B2/9/9/9/5K3 b RS 1", 4, "4e4b+"},
        {"sfen 8k/5Ng2/6R1g/9/9/9/9/9/7K1 b NL 1", 4, "3c1c+"},
        {"sfen 6G1k/6pns/9/6+B+B1/9/9/9/9/4K4 b N 1", 4, "3d1b"},
        {"sfen 6p1k/9/9/5+RS2/9/9/9/9/6K2 b RP 1", 6, "R*1c"},
        {"sfen 1kP+R5/9/2p6/9/3R5/9/9/9/4K4 b NP 1", 6, "6e8e"},
        {"sfen k8/9/pns6/+R2G5/9/9/9/9/1K7 b RN 1", 6, "R*7a"},
        {"sfen k8/9/9/2N6/9/9/9/1K7/9 b RG 1", 0, "G*8b"},
    };
    for (const Problem& p : problems) {
        SCOPED_TRACE(p.sfen);
        const BoardState st = position(p.sfen);
        EXPECT_EQ(answer(st, p.depth), std::string("checkmate ") + p.first + "\n");
        // A deep request proves the shortest mates first: it gives the answer
        // of the first depth of its parity that proves a mate.
        EXPECT_EQ(answer(st, 20), answer(st, std::max(p.depth, 2)));
        EXPECT_EQ(answer(st, 21), answer(st, p.depth + 3));
        if (p.depth == 0) continue;
        Move first;
        ASSERT_TRUE(solveMateByChecks(p.depth, st, first));
        EXPECT_TRUE(referenceConfirms(st, first, p.depth));
        EXPECT_FALSE(solveMateByChecks(p.depth - 2, st, first)) << "not solvable with less depth";
        EXPECT_TRUE(solveMateByChecks(p.depth + 2, st, first)) << "more depth finds a mate too";
    }
}

TEST(MateSolver, NoMateAndDepthRules) {
    EXPECT_EQ(answer(position("startpos"), 4), "checkmate timeout\n");
    // A mate in one is not found with depth 1, but with 0 and with 2.
    const BoardState one = position("sfen 4k4/9/4P4/9/9/9/9/9/4K4 b G 1");
    EXPECT_EQ(answer(one, 1), "checkmate timeout\n");
    EXPECT_EQ(answer(one, 2), "checkmate G*5b\n");
    // In check, depth 0 answers without searching.
    EXPECT_EQ(answer(position("sfen 4k4/9/4P4/9/9/9/9/9/r3K4 b G 1"), 0), "checkmate timeout\n");
    // Every attacking move must check: a quiet first move is never found.
    EXPECT_EQ(answer(position("sfen 7nk/9/7PP/9/9/9/9/9/4K4 b - 1"), 2), "checkmate timeout\n");
}

TEST(MateSolver, StoppedSolveGivesUp) {
    int polls = 0;
    SolveControl control;
    control.poll = [](void* context) { return ++*static_cast<int*>(context) >= 1; };
    control.context = &polls;
    std::ostringstream os;
    answerGoMate(os, position("sfen 4k4/9/9/9/9/9/9/9/4K4 b RB 1"), 60, &control);
    EXPECT_EQ(os.str(), "checkmate timeout\n");
    EXPECT_EQ(polls, 1);
}

// Every mate the solver reports is a mate the reference proves with the same depth.
TEST(MateSolver, ReportedMatesAreSound) {
    std::mt19937 rng(23);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    int reported = 0;
    for (int tries = 0; tries < 1500; ++tries) {
        SimpleState s;
        bool taken[10][10] = {};
        auto place = [&](Side side, Ptype kind, int x0, int x1, int y0, int y1) {
            const int x = x0 + pick(x1 - x0 + 1), y = y0 + pick(y1 - y0 + 1);
            if (taken[x][y]) return;
            try {
                s.setPiece(side, makeSquare(x, y), kind);
                taken[x][y] = true;
            } catch (const std::exception&) {
            }
        };
        const int kx = 1 + pick(9);
        place(WHITE, KING, kx, kx, 1, 2);
        place(BLACK, KING, 1, 9, 9, 9);
        const Ptype defenders[] = {GOLD, SILVER, PAWN, LANCE, KNIGHT};
        const Ptype attackers[] = {GOLD, SILVER, ROOK, BISHOP, PROOK, PBISHOP, KNIGHT, LANCE, PAWN};
        for (int i = pick(4); i > 0; --i) place(WHITE, defenders[pick(5)], std::max(1, kx - 2), std::min(9, kx + 2), 1, 3);
        for (int i = 1 + pick(3); i > 0; --i) place(BLACK, attackers[pick(9)], std::max(1, kx - 3), std::min(9, kx + 3), 1, 5);
        for (int i = 1 + pick(2); i > 0; --i) {
            try {
                s.setPiece(BLACK, 0, attackers[pick(4)]);
            } catch (const std::exception&) {
            }
        }
        BoardState st;
        try {
            readUsiPosition(stateToUsiText(BoardState(s)), st);
        } catch (const std::exception&) {
            continue;  // kingless, in check or otherwise refused
        }
        for (int depth : {2, 4}) {
            Move first;
            if (!solveMateByChecks(depth, st, first)) continue;
            ++reported;
            EXPECT_TRUE(referenceConfirms(st, first, depth)) << stateToUsiText(st) << " " << moveToUsi(first);
            break;
        }
    }
    EXPECT_GT(reported, 50) << "the sample holds enough mates to say something";
}
