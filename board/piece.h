// The 32-bit piece word and the fixed piece numbers.
#pragma once

#include <array>
#include <cstdint>

#include "board/types.h"

namespace vek {

// Bits 0-7 square (0 = in hand), 8-15 piece number, 16-19 Ptype, 20-31 owner
// (all zero for BLACK, all one for WHITE), so bits 16-31 read as a signed
// 16-bit number are the PtypeO. An empty cell has bit 15 set, an edge cell
// bit 14; otherwise byte 1 is the number of the piece standing there.
struct Piece {
    int32_t word;

    constexpr int square() const { return word & 0xff; }
    constexpr int number() const { return (word >> 8) & 0xff; }
    constexpr Ptype ptype() const { return Ptype((word >> 16) & 15); }
    constexpr PtypeO ptypeO() const { return PtypeO(int16_t(word >> 16)); }
    constexpr Side owner() const { return Side(word >> 31); }
    constexpr bool isEmpty() const { return (word & 0x8000) != 0; }
    constexpr bool isEdge() const { return (word & 0x4000) != 0; }
    constexpr bool isPiece() const { return (word & 0xc000) == 0; }
    constexpr bool isOnBoardPiece() const { return isPiece() && square() != 0; }

    friend constexpr bool operator==(Piece, Piece) = default;
};

inline constexpr Piece PIECE_EMPTY{0x00008000};
inline constexpr Piece PIECE_EDGE{int32_t(0xfff14000u)};

constexpr Piece makePiece(Side owner, int square, int number, int ptype) {
    return Piece{int32_t(uint32_t(square) | uint32_t(number) << 8 | uint32_t(ptype) << 16 |
                         uint32_t(int32_t(owner)) << 20)};
}

inline constexpr int PIECE_COUNT = 40;

// The piece-number layout: the numbers of one kind are consecutive, and
// every constant below is derived from this table.
inline constexpr uint8_t PIECE_KIND_BY_NUMBER[PIECE_COUNT] = {
    PAWN,   PAWN,   PAWN,   PAWN,   PAWN,   PAWN,   PAWN,   PAWN,   PAWN,   PAWN,
    PAWN,   PAWN,   PAWN,   PAWN,   PAWN,   PAWN,   PAWN,   PAWN,   KNIGHT, KNIGHT,
    KNIGHT, KNIGHT, SILVER, SILVER, SILVER, SILVER, GOLD,   GOLD,   GOLD,   GOLD,
    KING,   KING,   LANCE,  LANCE,  LANCE,  LANCE,  BISHOP, BISHOP, ROOK,   ROOK};

namespace piece_layout {
// First number of a kind (promoted or basic form), or one past its last.
constexpr int32_t boundOf(int ptype, bool end) {
    if (ptype <= EDGE) return 0;
    const int basic = unpromote(ptype);
    int first = -1, last = -1;
    for (int n = 0; n < PIECE_COUNT; ++n)
        if (PIECE_KIND_BY_NUMBER[n] == basic) {
            if (first < 0) first = n;
            last = n;
        }
    return end ? last + 1 : first;
}
constexpr std::array<int32_t, 16> bounds(bool end) {
    std::array<int32_t, 16> t{};
    for (int k = 0; k < 16; ++k) t[k] = boundOf(k, end);
    return t;
}
}  // namespace piece_layout

// First and one-past-last piece numbers of each kind, promoted and basic alike.
inline constexpr std::array<int32_t, 16> FIRST_PIECE_NUMBER = piece_layout::bounds(false);
inline constexpr std::array<int32_t, 16> END_PIECE_NUMBER = piece_layout::bounds(true);

// How many pieces of the kind exist.
constexpr int pieceCountOf(int ptype) { return END_PIECE_NUMBER[ptype] - FIRST_PIECE_NUMBER[ptype]; }

inline constexpr int BLACK_KING_NUMBER = FIRST_PIECE_NUMBER[KING];
inline constexpr int WHITE_KING_NUMBER = BLACK_KING_NUMBER + 1;
// The pieces that can have long effects (lances, bishops, rooks) come last.
inline constexpr int FIRST_LONG_PIECE = FIRST_PIECE_NUMBER[LANCE];
inline constexpr int LONG_PIECE_COUNT = PIECE_COUNT - FIRST_LONG_PIECE;

static_assert(pieceCountOf(KING) == 2 && END_PIECE_NUMBER[KING] == FIRST_LONG_PIECE);
static_assert(END_PIECE_NUMBER[LANCE] == FIRST_PIECE_NUMBER[BISHOP] &&
              END_PIECE_NUMBER[BISHOP] == FIRST_PIECE_NUMBER[ROOK] && END_PIECE_NUMBER[ROOK] == PIECE_COUNT);

constexpr int kingNumber(Side side) { return side == BLACK ? BLACK_KING_NUMBER : WHITE_KING_NUMBER; }

}  // namespace vek
