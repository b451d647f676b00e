// Square control against the reference board: a side controls a square when
// one of its pieces other than the king reaches it without uncovering a new
// attack on its king, or its king reaches it and the opponent does not.
#include <gtest/gtest.h>

#include "board/position_text.h"
#include "movegen/square_control.h"
#include "support/board_fixtures.h"
#include "support/random_games.h"
#include "support/reference_rules.h"
#include "usi/benchmark_positions.h"

using namespace vek;
using fixtures::position;

namespace {

struct Coord {
    int x, y;
};

// Whether each square of the board is controlled by the side, from first principles.
std::vector<bool> referenceControl(const ref::Position& pos, Side side) {
    std::vector<bool> out(BOARD_CELLS, false);
    Coord king{0, 0};
    std::vector<std::vector<Coord>> reachers(BOARD_CELLS);
    ref::Position blocked = pos;  // today's checkers turned into inert own pieces
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y) {
            const ref::Cell& c = pos.at(x, y);
            if (!c.occupied || c.side != side) continue;
            if (c.kind == KING) {
                king = {x, y};
                continue;
            }
            for (const ref::Reach& r : ref::reachOf(pos, x, y)) reachers[makeSquare(r.x, r.y)].push_back({x, y});
        }
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y) {
            const ref::Cell& c = pos.at(x, y);
            if (!c.occupied || c.side == side) continue;
            for (const ref::Reach& r : ref::reachOf(pos, x, y))
                if (r.x == king.x && r.y == king.y) blocked.cell[x][y] = {true, side, GOLD, -1};
        }
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y) {
            if (!ref::isAttacked(pos, x, y, side)) continue;
            bool controlled = false;
            for (const Coord& from : reachers[makeSquare(x, y)]) {
                ref::Position after = blocked;
                after.cell[x][y] = after.cell[from.x][from.y];
                after.cell[from.x][from.y] = ref::Cell{};
                if (!ref::isAttacked(after, king.x, king.y, opponent(side))) controlled = true;
            }
            const bool kingReaches = std::abs(king.x - x) <= 1 && std::abs(king.y - y) <= 1;
            if (kingReaches && !ref::isAttacked(pos, x, y, opponent(side))) controlled = true;
            out[makeSquare(x, y)] = controlled;
        }
    return out;
}

void expectAgreesWithReference(const BoardState& st) {
    const ref::Position pos = ref::fromState(st);
    for (Side side : PLAYERS) {
        const std::vector<bool> expected = referenceControl(pos, side);
        for (int x = 1; x <= 9; ++x)
            for (int y = 1; y <= 9; ++y) {
                const int q = makeSquare(x, y);
                EXPECT_EQ(controlsSquare(st, side, q), expected[q])
                    << stateToUsiText(st) << " side " << int(side) << " square " << x << y;
            }
    }
}

}  // namespace

TEST(SquareControl, WorkedCases) {
    struct Case {
        const char* position;
        int file, rank;
        bool controlled;
    };
    const Case cases[] = {
        {"sfen k8/9/9/9/9/9/9/9/4K4 b - 1", 5, 8, true},      // only the king covers it
        {"sfen k8/9/9/9/9/9/3g5/9/4K4 b - 1", 5, 8, false},   // and the gold on 6g attacks it
        {"sfen k8/9/9/9/9/9/9/9/4K4 b - 1", 5, 7, false},     // nobody reaches it
        // The silver on 5h is pinned on the file by the rook on 5a.
        {"sfen k3r4/9/9/9/9/9/9/4S4/4K4 b - 1", 4, 7, false},  // off the file
        {"sfen k3r4/9/9/9/9/9/9/4S4/4K4 b - 1", 5, 7, true},   // along it
        // A pinned gold and the king both cover 4h.
        {"sfen k3r4/9/9/9/9/9/9/4G4/4K4 b - 1", 4, 8, true},
        {"sfen k3r4/9/9/9/9/6n2/9/4G4/4K4 b - 1", 4, 8, false},  // the knight on 3f attacks it too
        {"sfen k3r4/9/9/9/9/6n2/9/4G4/4K4 w - 1", 4, 8, true},   // for WHITE: the knight reaches it
    };
    for (const Case& c : cases) {
        const BoardState st = position(c.position);
        const Side side = st.sideToMove;
        EXPECT_EQ(controlsSquare(st, side, makeSquare(c.file, c.rank)), c.controlled)
            << c.position << " square " << c.file << c.rank;
        EXPECT_EQ(referenceControl(ref::fromState(st), side)[makeSquare(c.file, c.rank)], c.controlled)
            << c.position << " square " << c.file << c.rank << " (reference)";
    }
}

TEST(SquareControl, AgreesWithTheReference) {
    std::vector<BoardState> positions = fixtures::randomGamePositions("startpos", 9, 4, 150);
    for (int i = 0; *benchmarkPositions[i]; ++i) positions.push_back(position(std::string("sfen ") + benchmarkPositions[i]));
    for (const BoardState& st : positions) {
        expectAgreesWithReference(st);
        if (HasFailure()) return;
    }
}
