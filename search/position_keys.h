// 64-bit position keys: the sum of one random key per piece (on its square,
// or once per piece in hand on square 0) plus 1 when BLACK is to move. Every
// piece key has bit 0 clear, so bit 0 tells the side to move.
#pragma once

#include <cstdint>

#include "board/board_state.h"
#include "board/move.h"

namespace vek {

using PositionKey = uint64_t;

// [owner index][ptype][square]
extern PositionKey pieceKeys[2][16][BOARD_CELLS];
inline constexpr PositionKey sideKey = 1;
// Marks a node searched with one move excluded, so that it never shares a
// table entry with the ordinary node of the same position.
extern PositionKey exclusionKey;

// Fills the tables from a fixed seed: the keys are the same in every run.
void initPositionKeys();

// The key of a position, from scratch.
PositionKey computePositionKey(const SimpleState& state);

// The key after the move (or a pass) by the side to move of the key's position.
inline PositionKey keyAfterMove(PositionKey key, Side mover, Move m) {
    const int mi = sideIndex(mover), oi = 1 - mi;
    key ^= sideKey;
    const int captured = m.capturedPtype();
    if (captured) key += pieceKeys[mi][captured | 8][0] - pieceKeys[oi][captured][m.to()];
    const int kindBefore = m.ptype();
    const int kindAfter = m.isPromotion() ? kindBefore - 8 : kindBefore;
    key += pieceKeys[mi][kindAfter & 15][m.to()] - pieceKeys[mi][kindBefore][m.from()];
    return key;
}

}  // namespace vek
