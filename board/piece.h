// The 32-bit piece word and the fixed piece numbers.
#pragma once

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
inline constexpr int BLACK_KING_NUMBER = 30;
inline constexpr int WHITE_KING_NUMBER = 31;
// Pieces 32-39 are exactly those that can have long effects.
inline constexpr int FIRST_LONG_PIECE = 32;

constexpr int kingNumber(Side side) { return side == BLACK ? BLACK_KING_NUMBER : WHITE_KING_NUMBER; }

inline constexpr uint8_t PIECE_KIND_BY_NUMBER[PIECE_COUNT] = {
    PAWN,   PAWN,   PAWN,   PAWN,   PAWN,   PAWN,   PAWN,   PAWN,   PAWN,   PAWN,
    PAWN,   PAWN,   PAWN,   PAWN,   PAWN,   PAWN,   PAWN,   PAWN,   KNIGHT, KNIGHT,
    KNIGHT, KNIGHT, SILVER, SILVER, SILVER, SILVER, GOLD,   GOLD,   GOLD,   GOLD,
    KING,   KING,   LANCE,  LANCE,  LANCE,  LANCE,  BISHOP, BISHOP, ROOK,   ROOK};

// First and one-past-last piece numbers of each kind, promoted and basic alike.
inline constexpr int32_t FIRST_PIECE_NUMBER[16] = {0, 0, 0, 32, 18, 22, 36, 38,
                                                   30, 26, 0, 32, 18, 22, 36, 38};
inline constexpr int32_t END_PIECE_NUMBER[16] = {0, 0, 18, 36, 22, 26, 38, 40,
                                                 32, 30, 18, 36, 22, 26, 38, 40};

}  // namespace vek
