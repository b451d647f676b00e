// A deliberately naive reference of the board rules for tests: it walks the
// board by file and rank with its own movement table and shares no lookup
// table or effect bookkeeping with the engine.
#pragma once

#include <cstdint>
#include <vector>

#include "board/simple_state.h"

namespace ref {

using vek::Ptype;
using vek::Side;

struct Cell {
    bool occupied = false;
    Side side = vek::BLACK;
    Ptype kind = vek::EMPTY;
    int number = -1;
};

// Board by file and rank (1..9; 0 and 10 are off the board), hands by basic kind.
struct Position {
    Cell cell[11][11];
    int hand[2][16] = {};
    Side toMove = vek::BLACK;

    static bool inside(int x, int y) { return x >= 1 && x <= 9 && y >= 1 && y <= 9; }
    const Cell& at(int x, int y) const { return cell[x][y]; }
};

Position fromState(const vek::SimpleState& state);

// One way a kind moves, in its owner's frame (BLACK's forward is dy = -1).
struct Step {
    int dx, dy;
    bool slide;
};
const std::vector<Step>& stepsOf(Ptype kind);

// Absolute one-step direction code of a unit vector (BLACK's frame).
int directionCode(int dx, int dy);

// A square that a piece has an effect on.
struct Reach {
    int x, y;
    bool isLong;    // reached along a slide
    int direction;  // absolute direction code of travel
};
std::vector<Reach> reachOf(const Position& pos, int x, int y);

// Everything the board derives from a position, computed from first principles.
struct Analysis {
    uint64_t attackers[vek::BOARD_CELLS] = {};      // piece numbers with an effect on the square
    uint64_t longAttackers[vek::BOARD_CELLS] = {};  // of those, the ones reaching it by a slide
    int count[2][vek::BOARD_CELLS] = {};
    uint8_t longSource[40][8];
    uint8_t longRayEnd[8][4] = {};
    bool hasKing[2] = {};
    uint64_t pinned[2] = {};
    uint8_t kingRayEnd[2][8] = {};
    uint64_t kingNeighbourhood[2] = {};
    uint64_t effectedPieces[2] = {};
};
Analysis analyse(const Position& pos);

}  // namespace ref
