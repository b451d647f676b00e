// The start-up lookup tables against a geometric walk over every cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "board/tables.h"
#include "support/reference_board.h"

using namespace vek;

namespace {

// Unit vector and length when (dx, dy) lies on a file, rank or diagonal.
bool onLine(int dx, int dy, int& ux, int& uy, int& k) {
    // On a false return ux, uy and k keep the caller's values. Otherwise the divisions by k are
    // exact, since each component is 0 or plus or minus k: (-3, 3) gives k = 3 and the unit vector
    // (-1, 1).
    if ((dx == 0 && dy == 0) || !(dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy))) return false;
    k = std::max(std::abs(dx), std::abs(dy));
    ux = dx / k;
    uy = dy / k;
    return true;
}

// Accepts jumps both up and down the board, so it covers the knights of both sides.
bool isKnightJump(int dx, int dy) { return std::abs(dx) == 1 && std::abs(dy) == 2; }

// Cells of neighbouring files lie 16 apart and cells of neighbouring ranks 1 apart, so one file
// down and one rank up is -16 - 1 = -17.
int offsetOf(int dx, int dy) { return 16 * dx + dy; }

// Membership of square (x, y) in a set, for every cell of the board array.
template <typename Pred>
void expectSetIs(const SquareSet& set, Pred member, const char* what, int cell) {
    // The expected set is built from the 81 real squares only. Predicates therefore need no bounds
    // check, and a table set that holds anything more fails the comparison.
    SquareSet expected;
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y)
            if (member(x, y)) expected |= SINGLE_SQUARE_SET[makeSquare(x, y)];
    EXPECT_EQ(set, expected) << what << " of cell " << cell;
}

}  // namespace

TEST(LookupTables, DirectionsByDifference) {
    // The widest difference between two squares is 8 files and 8 ranks, 8 * 17 = 136; adding 136
    // turns the difference into an index from 0. At most one direction matches a given d, because
    // multiples of 1, 15, 16 and 17 never coincide within eight steps, so the loops cannot
    // overwrite a match.
    for (int d = -136; d <= 136; ++d) {
        int step = 0, dir = NO_DIRECTION;
        for (int ux = -1; ux <= 1; ++ux)
            for (int uy = -1; uy <= 1; ++uy)
                for (int k = 1; k <= 8 && (ux || uy); ++k)
                    if (k * offsetOf(ux, uy) == d) {
                        step = offsetOf(ux, uy);
                        dir = ref::directionCode(ux, uy);
                    }
        EXPECT_EQ(UNIT_STEP_BY_DIFFERENCE[d + 136], step) << d;
        EXPECT_EQ(DIRECTION_BY_DIFFERENCE[d + 136], dir) << d;
    }
    EXPECT_EQ(DIRECTION_BY_DIFFERENCE[-1 + 136], U);
    EXPECT_EQ(DIRECTION_BY_DIFFERENCE[16 + 136], L);
    EXPECT_EQ(DIRECTION_BY_DIFFERENCE[-17 + 136], UR);
    // 14 is one file up and two ranks back (16 - 2), a knight's jump, which has no direction here.
    EXPECT_EQ(DIRECTION_BY_DIFFERENCE[14 + 136], NO_DIRECTION);
}

TEST(LookupTables, StepsByFileAndRankDifference) {
    for (int dx = -8; dx <= 8; ++dx)
        for (int dy = -8; dy <= 8; ++dy) {
            int ux = 0, uy = 0, k = 0;
            const bool line = onLine(dx, dy, ux, uy, k);
            const int xy = xyIndex(dx, dy);
            // The tables part ways on knight jumps: for (1, -2) the line step is 0, the unit step
            // is the whole jump, 14, and the long direction is 0.
            EXPECT_EQ(LINE_STEP_BY_XY[xy], line ? offsetOf(ux, uy) : 0) << dx << "," << dy;
            EXPECT_EQ(UNIT_STEP_BY_XY[xy], line ? offsetOf(ux, uy) : isKnightJump(dx, dy) ? offsetOf(dx, dy) : 0)
                << dx << "," << dy;
            EXPECT_EQ(LONG_DIRECTION_BY_XY[xy], line ? 16 + ref::directionCode(ux, uy) : 0) << dx << "," << dy;
        }
}

TEST(LookupTables, PtypeEffectsFollowTheMovementRules) {
    for (int ptype = 0; ptype < 16; ++ptype)
        for (Side side : PLAYERS) {
            // White's moves are Black's turned half round, so both components change sign.
            const int sign = side == BLACK ? 1 : -1;
            for (int dx = -8; dx <= 8; ++dx)
                for (int dy = -8; dy <= 8; ++dy) {
                    int expected = 0;
                    for (const ref::Step& s : ref::stepsOf(Ptype(ptype))) {
                        const int sx = s.dx * sign, sy = s.dy * sign;
                        if (!s.slide) {
                            if (sx == dx && sy == dy) expected = 1;
                            continue;
                        }
                        // A slide is stored as twice its unit offset, plus 1 when the target is
                        // adjacent; a plain step is stored as 1. An odd entry thus needs no empty
                        // squares between, while an even one other than 0 still carries the step
                        // to walk. A black rook looking up (offset -1) gives -2 + 1 = -1 at
                        // distance 1 and -2 at distance 5.
                        for (int k = 1; k <= 8; ++k)
                            if (k * sx == dx && k * sy == dy)
                                expected = k == 1 ? 2 * offsetOf(sx, sy) + 1 : 2 * offsetOf(sx, sy);
                    }
                    EXPECT_EQ(PTYPE_EFFECT_TABLE[makePtypeO(side, ptype) + 16][xyIndex(dx, dy)], expected)
                        << ptypeName(ptype) << " side " << int(side) << " at " << dx << "," << dy;
                }
        }
    const int blackRook = makePtypeO(BLACK, ROOK) + 16;
    EXPECT_EQ(PTYPE_EFFECT_TABLE[blackRook][xyIndex(0, -1)], -1);
    EXPECT_EQ(PTYPE_EFFECT_TABLE[blackRook][xyIndex(0, -5)], -2);
    EXPECT_EQ(PTYPE_EFFECT_TABLE[makePtypeO(BLACK, PROOK) + 16][xyIndex(1, 1)], 1);
    // The lance's forward slide (0, -1) becomes (0, 1) for White, so three ranks away the entry is
    // 2 * 1 = 2.
    EXPECT_EQ(PTYPE_EFFECT_TABLE[makePtypeO(WHITE, LANCE) + 16][xyIndex(0, 3)], 2);
}

TEST(LookupTables, AreasAndRays) {
    for (int cell = 0; cell < BOARD_CELLS; ++cell) {
        // Cells outside the 9 by 9 squares must hold 0 or empty sets in these tables.
        if (!isOnBoard(cell)) {
            EXPECT_EQ(AREA_CENTRE[cell], 0) << cell;
            EXPECT_TRUE(KING_AREA_SETS[cell].empty() && NEIGHBOUR_SETS[cell].empty() &&
                        CLAMPED_AREA_SETS[cell].empty())
                << cell;
            for (const SquareSet& ray : RAY_SETS[cell]) EXPECT_TRUE(ray.empty()) << cell;
            continue;
        }
        const int x0 = fileOf(cell), y0 = rankOf(cell);
        // Keeping the centre on files 3 to 7 and ranks 2 to 8 lets an area of five files by three
        // ranks always fit on the board, hence the fixed count of 15 below. The king area and the
        // neighbours stay centred on the cell itself and are cut off at the edge instead.
        const int cx = std::clamp(x0, 3, 7), cy = std::clamp(y0, 2, 8);
        EXPECT_EQ(AREA_CENTRE[cell], makeSquare(cx, cy));
        expectSetIs(KING_AREA_SETS[cell], [&](int x, int y) { return std::abs(x - x0) <= 2 && std::abs(y - y0) <= 2; },
                    "king area", cell);
        expectSetIs(NEIGHBOUR_SETS[cell], [&](int x, int y) { return std::abs(x - x0) <= 1 && std::abs(y - y0) <= 1; },
                    "neighbours", cell);
        expectSetIs(CLAMPED_AREA_SETS[cell], [&](int x, int y) { return std::abs(x - cx) <= 2 && std::abs(y - cy) <= 1; },
                    "clamped area", cell);
        EXPECT_EQ(CLAMPED_AREA_SETS[cell].count(), 15);
        for (int d = 0; d < 8; ++d) {
            const int ux = DIRECTION_DX[d], uy = DIRECTION_DY[d];
            expectSetIs(RAY_SETS[cell][d],
                        [&](int x, int y) {
                            // Starting at k = 1 leaves the cell itself out of its ray. Pieces play
                            // no part: the ray runs to the edge of the board.
                            for (int k = 1; k <= 8; ++k)
                                if (x == x0 + k * ux && y == y0 + k * uy) return true;
                            return false;
                        },
                        "ray", cell);
        }
    }
    EXPECT_EQ(AREA_CENTRE[makeSquare(1, 1)], makeSquare(3, 2));
    EXPECT_EQ(AREA_CENTRE[makeSquare(9, 9)], makeSquare(7, 8));
    // In a corner the five by five king area shrinks to 3 * 3 = 9 squares and the neighbours to 2
    // * 2 = 4, the cell itself counted in both.
    EXPECT_EQ(KING_AREA_SETS[makeSquare(1, 1)].count(), 9);
    EXPECT_EQ(NEIGHBOUR_SETS[makeSquare(9, 1)].count(), 4);
    // The last argument here is the side's index, shown in a failure message in place of a cell.
    expectSetIs(THIRD_RANK_SETS[sideIndex(BLACK)], [](int, int y) { return y == 3; }, "third rank", 0);
    expectSetIs(THIRD_RANK_SETS[sideIndex(WHITE)], [](int, int y) { return y == 7; }, "third rank", 1);
}
