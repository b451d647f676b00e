// The check generators against the reference: generateChecks holds exactly
// the checking moves among the legal moves under the promotion policy,
// without mating pawn drops; generateQuietChecks exactly the checking moves
// among generateNonCaptures, again without mating pawn drops.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "board/make_move.h"
#include "board/move_text.h"
#include "board/position_text.h"
#include "board/rule_checks.h"
#include "movegen/check_generators.h"
#include "movegen/move_generators.h"
#include "support/board_fixtures.h"
#include "support/state_compare.h"
#include "usi/benchmark_positions.h"

using namespace vek;
using fixtures::position;

namespace {

using MoveSet = std::set<int32_t>;

bool givesCheck(const BoardState& st, Move m) {
    BoardState after = st;
    makeMove(after, m);
    return after.countOf(st.sideToMove, after.kingSquare(opponent(st.sideToMove))) != 0;
}

// Legal moves that check, as the generators write them (the pawn drops that
// mate are not legal).
template <typename Generator>
MoveSet checkingMoves(const BoardState& st, Generator generate) {
    ScoredMove moves[MAX_MOVES];
    MoveSet out;
    for (ScoredMove* m = moves, *end = generate(st, moves); m != end; ++m)
        if (givesCheck(st, m->move) && isLegalMove(st, m->move)) out.insert(m->move.word);
    return out;
}

std::string describe(const MoveSet& a, const MoveSet& b) {
    std::string text;
    for (int32_t w : a) {
        if (b.count(w)) continue;
        text += ' ';
        text += moveToUsi(Move{w});
    }
    return text;
}

void expectSame(const MoveSet& actual, const MoveSet& expected, const std::string& where) {
    if (actual == expected) return;
    ADD_FAILURE() << where << "\n  extra:" << describe(actual, expected) << "\n  missing:" << describe(expected, actual);
}

void checkPosition(const BoardState& st, const std::string& where) {
    if (inCheck(st)) return;
    Move list[MAX_MOVES * 2];
    const MoveList end = generateChecks(st, st.kingSquare(opponent(st.sideToMove)), list);
    MoveSet checks(reinterpret_cast<int32_t*>(list), reinterpret_cast<int32_t*>(end));
    expectSame(checks, checkingMoves(st, generateAllMoves), where + " generateChecks");

    ScoredMove quiet[MAX_MOVES * 2];
    MoveSet quietChecks;
    for (ScoredMove* m = quiet, *e = generateQuietChecks(st, quiet); m != e; ++m) quietChecks.insert(m->move.word);
    expectSame(quietChecks, checkingMoves(st, generateNonCaptures), where + " generateQuietChecks");
}

}  // namespace

TEST(CheckGenerators, FixturesAndBenchmarkPositions) {
    const char* const fixtures[] = {
        "startpos",
        "sfen l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w RGgsn5p 1",
        "sfen R8/2K1S1SSk/4B4/9/9/9/9/9/1L1L1L3 b RBGSNLP3g3n17p 1",
        "sfen 4k4/9/9/9/9/9/9/9/4K4 b RBGSNLP 1",
        "sfen 4k4/9/9/9/9/9/9/9/4K4 w rbgsnlp 1",
        "sfen 3pkp3/R8/6S2/9/9/9/9/9/4K4 b P 1",        // a boxed-in king: the pawn drop would mate
        "sfen 3pkp3/R8/9/9/9/9/9/9/4K4 b P 1",          // ... unless it cuts the rook's cover of 4b
        "sfen 4k4/9/4G4/9/4L4/9/9/9/4K4 b - 1",         // a gold shielding the king from a lance
        "sfen 4k4/9/9/4S4/4R4/9/9/9/4K4 b - 1",         // a silver on a rook line
        "sfen 4k4/9/9/9/9/9/4B4/9/K8 b - 1",            // bishop meeting squares
        "sfen 3k5/9/9/5+B3/9/9/9/9/K8 b - 1",           // horse next to the king's diagonal
        "sfen 9/3k5/9/9/2+R6/9/9/9/K8 b - 1",           // dragon one file over
        "sfen 9/3k5/9/9/5S3/4B4/9/9/K8 b - 1",          // silver blocking a bishop
        "sfen 9/9/3k5/9/9/9/9/3n5/K8 w - 1",
        "sfen 8k/7s1/6N2/9/9/9/9/9/K8 b N 1",
        "sfen 8k/9/9/9/9/9/8K/9/8L b - 1",              // a king shielding the king from a lance: 1g1h keeps shielding
    };
    for (const char* text : fixtures) checkPosition(position(text), text);
    for (int i = 0; *benchmarkPositions[i]; ++i) {
        const std::string text = std::string("sfen ") + benchmarkPositions[i];
        checkPosition(position(text), text);
    }
}

TEST(CheckGenerators, RandomGames) {
    std::mt19937 rng(17);
    for (int g = 0; g < 80 && !HasFailure(); ++g) {
        const std::string start = g % 4 == 0   ? "startpos"
                                  : g % 4 == 1 ? "sfen 4k4/9/9/9/9/9/9/9/4K4 b RBGSNLPrbgsnlp 1"
                                               : std::string("sfen ") + benchmarkPositions[g % 17];
        BoardState st = position(start);
        for (int ply = 0; ply < 150 && !HasFailure(); ++ply) {
            checkPosition(st, stateToUsiText(st));
            ScoredMove moves[MAX_MOVES];
            ScoredMove* end = generateLegalMoves(st, moves);
            if (end == moves) break;
            Move m;
            do m = moves[std::uniform_int_distribution<int>(0, int(end - moves) - 1)(rng)].move;
            while (!isLegalMove(st, m));
            makeMove(st, m);
            fixtures::expectConsistentInDebug(st);
        }
    }
}

TEST(CheckGenerators, StartPositionHasNoQuietCheck) {
    ScoredMove moves[MAX_MOVES];
    const BoardState st = position("startpos");
    EXPECT_EQ(generateQuietChecks(st, moves), moves);
}
