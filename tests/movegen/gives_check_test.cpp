// The gives-check test against making the move: over every legal move (the
// plain forms of promotable moves included) of random games and fixtures,
// for both sides to move.
#include <gtest/gtest.h>

#include "board/make_move.h"
#include "board/move_text.h"
#include "board/position_text.h"
#include "movegen/gives_check.h"
#include "support/board_fixtures.h"
#include "support/random_games.h"
#include "support/reference_rules.h"
#include "usi/benchmark_positions.h"

using namespace vek;
using fixtures::position;

namespace {

bool checksAfterMaking(const BoardState& st, Move m) {
    BoardState after = st;
    makeMove(after, m);
    const Side mover = st.sideToMove;
    return after.countOf(mover, after.kingSquare(opponent(mover))) > 0;
}

void expectAgreesWithMaking(const BoardState& st) {
    for (Move m : ref::legalEngineMoves(st))
        EXPECT_EQ(isCheckingMove(st, m), checksAfterMaking(st, m)) << stateToUsiText(st) << " " << moveToUsi(m);
}

}  // namespace

TEST(GivesCheck, WorkedCases) {
    struct Case {
        const char* position;
        const char* move;
        bool checks;
    };
    const Case cases[] = {
        // The silver on 3c stands between the bishop on 5e and the king on 1a.
        {"sfen 8k/9/6S2/9/4B4/9/9/9/K8 b - 1", "3c3b", true},
        {"sfen 8k/9/6S2/9/4B4/9/9/9/K8 b - 1", "3c4d", false},  // along the diagonal
        {"sfen 8k/9/6S2/9/4B4/9/9/9/K8 b - 1", "3c2b", true},   // along it, but next to the king
        {"sfen 8k/9/6S2/9/4B4/9/9/9/K8 b - 1", "5e4d", false},  // the silver still blocks
        {"sfen 4k4/9/9/9/4P4/9/9/9/K2R5 b - 1", "6i5i", false},  // blocked by the pawn
        {"sfen 4k4/9/9/9/9/9/9/9/K2R5 b - 1", "6i5i", true},
        {"sfen 4k4/9/9/9/9/9/9/9/K8 b N 1", "N*4c", true},
        {"sfen 4k4/9/4P4/9/9/9/9/9/K8 b - 1", "5c5b+", true},
        {"sfen 4k4/9/9/9/9/9/9/9/K8 b S 1", "S*5c", false},
        {"sfen 8k/9/9/9/4b4/9/2s6/9/K8 w - 1", "7g7h", true},  // the first case in WHITE's colours
    };
    for (const Case& c : cases) {
        const BoardState st = position(c.position);
        const Move m = usi::strToMove(c.move, st);
        EXPECT_EQ(isCheckingMove(st, m), c.checks) << c.position << " " << c.move;
        EXPECT_EQ(checksAfterMaking(st, m), c.checks) << c.position << " " << c.move << " (made)";
    }
}

TEST(GivesCheck, AgreesWithMakingTheMove) {
    std::vector<BoardState> positions = fixtures::randomGamePositions("startpos", 3, 8, 160);
    const auto more = fixtures::randomGamePositions(
        "sfen l6nl/5+P1gk/2np1S3/p1p4Pp/3P2Sp1/1PPb2P1P/P5GS1/R8/LN4bKL w RGgsn5p 1", 4, 4, 100);
    positions.insert(positions.end(), more.begin(), more.end());
    for (int i = 0; *benchmarkPositions[i]; ++i) positions.push_back(position(std::string("sfen ") + benchmarkPositions[i]));
    for (const BoardState& st : positions) {
        expectAgreesWithMaking(st);
        if (HasFailure()) return;
    }
}
