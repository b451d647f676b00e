// The order in which pieces are given up to take on a square, cheapest first,
// and the cheapest of a set of attackers.
#pragma once

#include <cstdint>

#include "board/board_state.h"

namespace vek {

// By Ptype; EMPTY and EDGE are never attackers.
inline constexpr uint8_t ATTACKER_ORDER[16] = {
    0,  0,                           // EMPTY, EDGE
    2,  4,  6,  8,  12, 14,          // PPAWN, PLANCE, PKNIGHT, PSILVER, PBISHOP, PROOK
    15, 10, 1,  3,  5,  7,  11, 13};  // KING, GOLD, PAWN, LANCE, KNIGHT, SILVER, BISHOP, ROOK

// The Ptype of the cheapest of the pieces, the lowest number on a tie; EMPTY when there is none.
inline Ptype cheapestAttacker(const BoardState& st, PieceSet pieces) {
    Ptype best = EMPTY;
    forEachPiece(pieces, [&](int n) {
        const Ptype t = st.pieces[n].ptype();
        if (best == EMPTY || ATTACKER_ORDER[t] < ATTACKER_ORDER[best]) best = t;
    });
    return best;
}

}  // namespace vek
