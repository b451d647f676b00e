// The 16-bit move of the transposition table: origin index (or the dropped
// kind) in bits 0-6, bit 7 for a drop, destination index in bits 8-14,
// bit 15 for a promotion; 0 for no move.
#pragma once

#include <cstdint>

#include "board/board_state.h"
#include "board/move.h"

namespace vek {

using CompactMove = uint16_t;

CompactMove encodeCompactMove(Move move);

// The move against the board it is to be used on: the kinds come from the
// pieces now on its squares, the owner from the side to move. Every user
// tests the result before playing it.
Move decodeCompactMove(CompactMove code, const BoardState& st);

}  // namespace vek
