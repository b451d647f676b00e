// The entering-king declaration: the side to move wins by declaring when its
// king, out of check, stands in the promotion zone with ten more of its
// pieces, and those pieces and its hand make enough points.
#pragma once

#include <array>

#include "board/board_state.h"

namespace vek {

// Five for the bishops and rooks, promoted or not; one for every other kind.
inline constexpr std::array<int, 16> DECLARATION_POINTS = [] {
    std::array<int, 16> t{};
    for (int k = PPAWN; k <= ROOK; ++k) t[k] = k == KING ? 0 : (k & 7) >= 6 ? 5 : 1;
    return t;
}();

// Of the 54 points in play BLACK needs more than half and WHITE, who moves
// second, half.
inline constexpr int DECLARATION_POINTS_NEEDED[2] = {28, 27};  // by negated side

// Pieces in the zone besides the king.
inline constexpr int DECLARATION_PIECES_NEEDED = 10;

bool canDeclareWin(const BoardState& st);

}  // namespace vek
