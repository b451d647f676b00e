/*
 * Works out attacks, pins and king surroundings by plain scans of a 9 by 9 board. fromState
 * unpacks an engine state into a Position, stepsOf gives the steps of a kind in BLACK's frame, and
 * reachOf turns them into the squares a piece reaches. analyse first gathers attackers, counts and
 * king squares over the whole board, and then derives attacked pieces, pins and king
 * neighbourhoods, which need those results complete.
 */
#include "support/reference_board.h"

#include <cstdlib>
#include <cstring>

namespace ref {

using namespace vek;

namespace {

// Steps are file and rank offsets as BLACK sees them, so -1 in the second place is forwards; the
// flag marks a slide.
const std::vector<Step> GOLD_STEPS = {{-1, -1, false}, {0, -1, false}, {1, -1, false},
                                      {-1, 0, false},  {1, 0, false},  {0, 1, false}};
const std::vector<Step> ORTHOGONAL_SLIDES = {{0, -1, true}, {0, 1, true}, {1, 0, true}, {-1, 0, true}};
const std::vector<Step> DIAGONAL_SLIDES = {{1, -1, true}, {-1, -1, true}, {1, 1, true}, {-1, 1, true}};

std::vector<Step> join(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}


struct Ray {
    int x, y;        // first cell that is not empty (may be off the board)
    bool onBoard;
};

Ray walk(const Position& pos, int x, int y, int dx, int dy) {
    // The first step is taken before any test, so the starting piece does not stop its own ray. On
    // an empty file, going up from (5,5) ends at (5,0), just off the board.
    do {
        x += dx;
        y += dy;
    } while (Position::inside(x, y) && !pos.at(x, y).occupied);
    return {x, y, Position::inside(x, y)};
}

}  // namespace

const std::vector<Step>& stepsOf(Ptype kind) {
    // The rows are found by the number of the kind, so their order has to follow Ptype.
    static const std::vector<Step> table[16] = {
        {},                                                              // EMPTY
        {},                                                              // EDGE
        GOLD_STEPS, GOLD_STEPS, GOLD_STEPS, GOLD_STEPS,                  // promoted pawn .. silver
        join({{0, -1, false}, {0, 1, false}, {1, 0, false}, {-1, 0, false}}, DIAGONAL_SLIDES),  // horse
        join({{1, -1, false}, {-1, -1, false}, {1, 1, false}, {-1, 1, false}}, ORTHOGONAL_SLIDES),  // dragon
        join(GOLD_STEPS, {{-1, 1, false}, {1, 1, false}}),               // KING
        GOLD_STEPS,                                                      // GOLD
        {{0, -1, false}},                                                // PAWN
        {{0, -1, true}},                                                 // LANCE
        {{1, -2, false}, {-1, -2, false}},                               // KNIGHT
        {{-1, -1, false}, {0, -1, false}, {1, -1, false}, {-1, 1, false}, {1, 1, false}},  // SILVER
        DIAGONAL_SLIDES,                                                 // BISHOP
        ORTHOGONAL_SLIDES,                                               // ROOK
    };
    // The mask keeps the index within the 16 rows.
    return table[kind & 15];
}

// Opposite directions have codes 4 apart, such as 1 for up and 5 for down, and diagonals are even
// while straight lines are odd. The code below relies on both. A knight's jump fits no line and
// gives -1.
int directionCode(int dx, int dy) {
    // BLACK's frame: up is rank 1, left is the higher file.
    if (dx == 1 && dy == -1) return 0;
    if (dx == 0 && dy == -1) return 1;
    if (dx == -1 && dy == -1) return 2;
    if (dx == 1 && dy == 0) return 3;
    if (dx == -1 && dy == 1) return 4;
    if (dx == 0 && dy == 1) return 5;
    if (dx == 1 && dy == 1) return 6;
    if (dx == -1 && dy == 0) return 7;
    return -1;
}

Position fromState(const SimpleState& state) {
    Position pos;
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y) {
            const Piece p = state.board[makeSquare(x, y)];
            if (!p.isPiece()) continue;
            pos.cell[x][y] = {true, p.owner(), p.ptype(), p.number()};
        }
    // A piece in use whose square is 0 is in hand. The board scan above can't find those, so they
    // are counted by number here.
    for (int n = 0; n < 40; ++n) {
        const Piece p = state.pieces[n];
        if ((state.usedPieces >> n & 1) && p.square() == 0) pos.hand[sideIndex(p.owner())][p.ptype()]++;
    }
    pos.toMove = state.sideToMove;
    return pos;
}

std::vector<Reach> reachOf(const Position& pos, int x, int y) {
    std::vector<Reach> out;
    const Cell& c = pos.at(x, y);
    // WHITE's steps are BLACK's turned by half a turn, so both offsets change sign.
    const int sign = c.side == BLACK ? 1 : -1;
    for (const Step& s : stepsOf(c.kind)) {
        const int dx = s.dx * sign, dy = s.dy * sign;
        if (!s.slide) {
            // Squares held by either side are included, since reaching an own piece means guarding
            // it.
            if (Position::inside(x + dx, y + dy)) out.push_back({x + dx, y + dy, false, directionCode(dx, dy)});
            continue;
        }
        for (int tx = x + dx, ty = y + dy; Position::inside(tx, ty); tx += dx, ty += dy) {
            out.push_back({tx, ty, true, directionCode(dx, dy)});
            // The occupied square is added before the slide stops, so the first piece hit is
            // reached but nothing behind it.
            if (pos.at(tx, ty).occupied) break;
        }
    }
    return out;
}

Analysis analyse(const Position& pos) {
    Analysis a;
    // Each byte starts as 0x80, meaning no slider. Piece numbers stay below 40, so a stored number
    // can't be mistaken for it.
    std::memset(a.longSource, 0x80, sizeof a.longSource);

    int kx[2] = {}, ky[2] = {};
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y) {
            const Cell& c = pos.at(x, y);
            if (!c.occupied) continue;
            if (c.kind == KING) {
                a.hasKing[sideIndex(c.side)] = true;
                kx[sideIndex(c.side)] = x;
                ky[sideIndex(c.side)] = y;
            }
            for (const Reach& r : reachOf(pos, x, y)) {
                const int t = makeSquare(r.x, r.y);
                a.attackers[t] |= 1ull << c.number;
                if (r.isLong) a.longAttackers[t] |= 1ull << c.number;
                a.count[sideIndex(c.side)][t]++;
                const Cell& target = pos.at(r.x, r.y);
                // A piece can be reached by just one slider in a given direction, because the
                // nearer one blocks those behind it. So one entry per direction is enough.
                if (r.isLong && target.occupied) a.longSource[target.number][r.direction] = uint8_t(c.number);
            }
            // Ray ends of the slides: the first piece or the edge cell beyond.
            const int sign = c.side == BLACK ? 1 : -1;
            for (const Step& s : stepsOf(c.kind)) {
                if (!s.slide) continue;
                const Ray end = walk(pos, x, y, s.dx * sign, s.dy * sign);
                const int d = directionCode(s.dx * sign, s.dy * sign);
                // Sliders must be numbered from 32 up for this index. Halving the direction packs
                // four rays into slots 0 to 3: a bishop's codes 0, 2, 4, 6 and a rook's 1, 3, 5, 7
                // both become 0, 1, 2, 3.
                a.longRayEnd[c.number - 32][d / 2] = uint8_t(makeSquare(end.x, end.y));
            }
        }

    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y) {
            const Cell& c = pos.at(x, y);
            if (!c.occupied) continue;
            // Pieces of both owners are marked, so a side's set also holds its own guarded pieces.
            for (int si = 0; si < 2; ++si)
                if (a.count[si][makeSquare(x, y)]) a.effectedPieces[si] |= 1ull << c.number;
        }

    for (Side side : PLAYERS) {
        const int si = sideIndex(side);
        if (!a.hasKing[si]) continue;
        const int x0 = kx[si], y0 = ky[si];

        // Pins: the first piece on a line from the king with an opponent
        // slider right behind it that slides towards the king.
        for (int d = 0; d < 8; ++d) {
            const int dx = -DIRECTION_DX[d], dy = -DIRECTION_DY[d];  // against d
            const Ray first = walk(pos, x0, y0, dx, dy);
            // Stored before the board test, so an open line records the edge cell it runs into.
            a.kingRayEnd[si][d] = uint8_t(makeSquare(first.x, first.y));
            if (!first.onBoard) continue;
            const Ray second = walk(pos, first.x, first.y, dx, dy);
            if (!second.onBoard) continue;
            const Cell& slider = pos.at(second.x, second.y);
            if (slider.side == side) continue;
            const int sign = slider.side == BLACK ? 1 : -1;
            // With BLACK's king on (5,9), a gold on (5,7) and WHITE's rook on (5,3), the rook's
            // slide down the file matches and the gold is marked. The owner of the first piece is
            // not tested, so a piece of the slider's own side is marked too.
            for (const Step& s : stepsOf(slider.kind))
                if (s.slide && s.dx * sign == -dx && s.dy * sign == -dy)
                    a.pinned[si] |= 1ull << pos.at(first.x, first.y).number;
        }

        // Escape squares: not an own piece and not attacked once the king
        // has left its square.
        Position without = pos;
        // The king would otherwise shield the square behind it: a rook on (5,1) stops at a king on
        // (5,5), yet attacks (5,6) once the king steps there.
        without.cell[x0][y0] = Cell{};

        uint64_t info = 0;
        const int sign = side == BLACK ? 1 : -1;
        for (int c = 0; c < 8; ++c) {
            // The sign puts the eight neighbours in the king's own frame, so bit c means the same
            // relative square for both sides. Squares off the board leave their bits at 0.
            const int ex = x0 + sign * DIRECTION_DX[c], ey = y0 + sign * DIRECTION_DY[c];
            if (!Position::inside(ex, ey)) continue;
            const int e = makeSquare(ex, ey);
            const Cell& w = pos.at(ex, ey);
            const bool empty = !w.occupied, own = w.occupied && w.side == side, opp = w.occupied && !own;
            const bool attacked = a.count[1 - si][e] > 0;
            bool defended = false;
            for (int n = 0; n < 40; ++n) {
                // The kings, numbers 30 and 31, do not count as defenders.
                if (!(a.attackers[e] >> n & 1) || n == 30 || n == 31) continue;
                bool mine = false;
                int px = 0, py = 0;
                for (int x = 1; x <= 9; ++x)
                    for (int y = 1; y <= 9; ++y)
                        if (pos.at(x, y).occupied && pos.at(x, y).number == n) {
                            mine = pos.at(x, y).side == side;
                            px = x;
                            py = y;
                        }
                if (!mine) continue;
                if (!(a.pinned[si] >> n & 1)) {
                    defended = true;
                    continue;
                }
                // A pinned defender counts only along its own line through the king.
                auto line = [&](int tx, int ty) {
                    int dx = (tx > x0) - (tx < x0), dy = (ty > y0) - (ty < y0);
                    // Clearing bit 4 gives opposite directions one value: up is 1 and down is 5,
                    // and both become 1. A line through the king thus compares equal on either
                    // side of it.
                    return directionCode(dx, dy) & ~4;
                };
                if (line(px, py) == line(ex, ey)) defended = true;
            }
            bool canStep = !own;
            if (canStep) {
                for (int x = 1; x <= 9 && canStep; ++x)
                    for (int y = 1; y <= 9 && canStep; ++y) {
                        // An opponent piece on the target square stays on this copy, and reachOf
                        // counts occupied squares, so a guarded piece can't be taken by the king.
                        const Cell& c2 = without.at(x, y);
                        if (!c2.occupied || c2.side == side) continue;
                        for (const Reach& r : reachOf(without, x, y))
                            if (r.x == ex && r.y == ey) canStep = false;
                    }
            }
            // The result holds one byte per property with one bit per neighbour: property 1 for
            // neighbour 3 is bit 11. Bytes 6 and 7 stay 0.
            auto set = [&](int byte) { info |= 1ull << (8 * byte + c); };
            if (attacked && !defended && empty) set(0);
            if (canStep) set(1);
            if (empty || opp) set(2);
            // Differs from byte 0 in that squares with an own piece count as well; byte 5 drops
            // the test for defenders from this one.
            if (attacked && !defended && !opp) set(3);
            if (empty) set(4);
            if (attacked && !opp) set(5);
        }
        a.kingNeighbourhood[si] = info;
    }
    return a;
}

}  // namespace ref
