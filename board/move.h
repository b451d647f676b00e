// The 32-bit move word. Its layout is stored in the transposition table and
// the opening book, so it must not change.
#pragma once

#include <cstdint>

#include "board/types.h"

namespace vek {

// Bits 0-7 destination, 8-15 origin (0 for a drop), 16-19 captured Ptype,
// 23 promotion, 24-31 the mover's PtypeO before the move. The top four bits
// are therefore all zero (BLACK) or all one (WHITE) in a well-formed move.
struct Move {
    int32_t word;

    static constexpr Move normal(int from, int to, PtypeO mover, int captured, bool promote) {
        return Move{int32_t(uint32_t(to) | uint32_t(from) << 8 | uint32_t(captured) << 16 |
                            uint32_t(promote) << 23 | uint32_t(int32_t(mover)) << 24)};
    }
    static constexpr Move drop(int to, PtypeO dropped) {
        return Move{int32_t(uint32_t(to) | uint32_t(int32_t(dropped)) << 24)};
    }

    constexpr int to() const { return word & 0xff; }
    constexpr int from() const { return (word >> 8) & 0xff; }
    constexpr bool isDrop() const { return from() == 0; }
    constexpr Ptype capturedPtype() const { return Ptype((word >> 16) & 15); }
    constexpr bool isCapture() const { return capturedPtype() != EMPTY; }
    constexpr bool isPromotion() const { return (word >> 23) & 1; }
    constexpr PtypeO ptypeO() const { return PtypeO(word >> 24); }
    constexpr Ptype ptype() const { return ptypeOf(word >> 24); }
    constexpr Side side() const { return Side(word >> 28); }
    // The mover's kind after the move: a promotion subtracts 8.
    constexpr Ptype kindAfterMove() const {
        return Ptype(((word >> 24) - ((word >> 20) & 8)) & 15);
    }

    friend constexpr bool operator==(Move, Move) = default;
};

inline constexpr Move MOVE_NONE{256};
inline constexpr Move MOVE_DECLARE_WIN{512};

constexpr Move movePass(Side side) { return Move{int32_t(uint32_t(int32_t(side)) << 28)}; }

// Shape only: destination on the board, origin 0 or on the board, no king
// captured, top four bits 0000 or 1111. Nothing about the board is checked.
constexpr bool isValidMove(Move m) {
    uint32_t top = uint32_t(m.word) >> 28;
    return m.to() != 0 && isOnBoard(m.to()) && (m.from() == 0 || isOnBoard(m.from())) &&
           m.capturedPtype() != KING && (top == 0 || top == 15);
}

}  // namespace vek
