// Sides, piece kinds, squares and directions: the small integer types every
// other part of the engine is built on. Their numeric values are fixed because
// they are packed into piece, move and effect words and index many tables.
#pragma once

#include <cstdint>

namespace vek {

// BLACK moves first. The opponent is the bitwise complement, and per-side
// arrays are indexed by the negated side (0 BLACK, 1 WHITE).
enum Side : int8_t { BLACK = 0, WHITE = -1 };

inline constexpr Side PLAYERS[2] = {BLACK, WHITE};

constexpr Side opponent(Side s) { return Side(~s); }
constexpr int sideIndex(Side s) { return -s; }

// Bit 3 set means a basic (unpromoted) kind; promotion subtracts 8.
enum Ptype : uint8_t {
    EMPTY = 0,
    EDGE = 1,
    PPAWN = 2,
    PLANCE = 3,
    PKNIGHT = 4,
    PSILVER = 5,
    PBISHOP = 6,
    PROOK = 7,
    KING = 8,
    GOLD = 9,
    PAWN = 10,
    LANCE = 11,
    KNIGHT = 12,
    SILVER = 13,
    BISHOP = 14,
    ROOK = 15,
};

constexpr bool isBasic(int ptype) { return (ptype & 8) != 0; }
constexpr Ptype promote(int ptype) { return Ptype(ptype - 8); }
constexpr Ptype unpromote(int ptype) { return Ptype(ptype | 8); }
// A kind that can promote: basic and neither KING nor GOLD.
constexpr bool canPromote(int ptype) { return ptype >= PAWN; }
// A kind that can stand in a hand: basic and not KING.
constexpr bool isHandKind(int ptype) { return ptype >= GOLD; }
// LANCE, BISHOP, ROOK, PBISHOP and PROOK slide.
constexpr bool isLongPtype(int ptype) {
    return ptype == LANCE || unsigned((ptype & 7) - 6) <= 1u;
}

const char* ptypeName(int ptype);

// A piece kind with its owner: the Ptype for BLACK, the Ptype minus 16 for WHITE.
enum PtypeO : int8_t {};

constexpr PtypeO makePtypeO(Side owner, int ptype) { return PtypeO(ptype + 16 * owner); }
// Tables by PtypeO have 32 rows: WHITE's kinds first, then BLACK's.
constexpr int ptypeOIndex(int ptypeO) { return ptypeO + 16; }
constexpr Ptype ptypeOf(int ptypeO) { return Ptype(ptypeO & 15); }
constexpr Side ownerOf(int ptypeO) { return Side(ptypeO >> 4); }

// Square value x*16 + y + 1 for file x and rank y (1..9); 0 means in hand.
// The board array has 173 cells; every cell that is not a board square is edge.
using Square = uint8_t;

inline constexpr int BOARD_CELLS = 173;

constexpr int makeSquare(int file, int rank) { return file * 16 + rank + 1; }
constexpr int fileOf(int square) { return (square - 1) >> 4; }
constexpr int rankOf(int square) { return (square - 1) & 15; }
constexpr int rotateSquare(int square) { return 172 - square; }

// Branch-free on-board test; true for exactly the 81 board squares in 0..255.
constexpr bool isOnBoard(int s) {
    return ((((s & 0x77) ^ 0x12) - 0x89) & (s - 0x12) & ~0x77) == 0;
}

// A rank counted from the side's own view: 1 is the opponent's back rank,
// 9 the side's own. The mapping is its own inverse.
constexpr int relativeRank(Side side, int rank) { return side == BLACK ? rank : 10 - rank; }
// The same for the rank of a board square.
constexpr int relativeRankOf(Side side, int square) { return relativeRank(side, rankOf(square)); }

// The board square on the file at the side's relative rank.
constexpr int squareAtRelativeRank(Side side, int file, int rank) { return makeSquare(file, relativeRank(side, rank)); }

// The farthest relative rank a piece of the kind may stand on: beyond it the
// piece would have no move.
constexpr int farthestAllowedRank(int ptype) {
    return ptype == PAWN || ptype == LANCE ? 2 : ptype == KNIGHT ? 3 : 1;
}

// The side's three far ranks.
constexpr bool inPromotionZone(Side side, int square) { return relativeRankOf(side, square) <= 3; }

// King steps between two board squares: the larger of the file and rank distances.
constexpr int squareDistance(int a, int b) {
    const int dx = fileOf(a) > fileOf(b) ? fileOf(a) - fileOf(b) : fileOf(b) - fileOf(a);
    const int dy = rankOf(a) > rankOf(b) ? rankOf(a) - rankOf(b) : rankOf(b) - rankOf(a);
    return dx > dy ? dx : dy;
}

// Directions in BLACK's frame: rank 1 is up, BLACK's left is the higher file.
// Flipping bit 2 gives the opposite direction; a long direction is its
// one-step direction plus 16.
enum Direction : uint8_t {
    UL = 0,
    U = 1,
    UR = 2,
    L = 3,
    DR = 4,
    D = 5,
    DL = 6,
    R = 7,
    UUL = 8,
    UUR = 9,
    DDR = 12,
    DDL = 13,
    LONG_UL = 16,
    LONG_U = 17,
    LONG_UR = 18,
    LONG_L = 19,
    LONG_DR = 20,
    LONG_D = 21,
    LONG_DL = 22,
    LONG_R = 23,
};

inline constexpr int DIRECTION_COUNT = 24;
// Returned by the direction tables for a difference that is not a line.
inline constexpr uint8_t NO_DIRECTION = 24;

constexpr bool isLongDirection(int d) { return d >= LONG_UL; }
constexpr int oppositeDirection(int d) { return d ^ 4; }
// The absolute direction (BLACK's frame) of a piece's own direction d.
constexpr int absoluteDirection(Side side, int d) { return side == BLACK ? d : oppositeDirection(d); }
// Line class of a direction code: a direction and its opposite share one
// (UL/DR 0, U/D 1, UR/DL 2, L/R 3), a long direction its step's; 8 or more
// for the knight jumps and NO_DIRECTION, which lie on no line.
constexpr int directionLineClass(int d) { return (isLongDirection(d) ? d - LONG_UL : d) & 0xb; }

inline constexpr int DIRECTION_DX[DIRECTION_COUNT] = {
    1, 0, -1, 1, -1, 0, 1, -1,   // one-step
    1, -1, 0, 0, -1, 1, 0, 0,    // knight jumps and unnamed codes
    1, 0, -1, 1, -1, 0, 1, -1};  // long
inline constexpr int DIRECTION_DY[DIRECTION_COUNT] = {
    -1, -1, -1, 0, 1, 1, 1, 0,
    -2, -2, 0, 0, 2, 2, 0, 0,
    -1, -1, -1, 0, 1, 1, 1, 0};

inline constexpr int16_t DIRECTION_OFFSETS[DIRECTION_COUNT] = {
    15, -1, -17, 16, -15, 1, 17, -16,
    14, -18, 0, 0, -14, 18, 0, 0,
    15, -1, -17, 16, -15, 1, 17, -16};

// The square offset of a piece of the side travelling in its own direction d.
constexpr int sideOffset(Side side, int d) { return side == BLACK ? DIRECTION_OFFSETS[d] : -DIRECTION_OFFSETS[d]; }

// The order in which the eight neighbours of a king are visited.
inline constexpr uint8_t NEIGHBOUR_SCAN_ORDER[8] = {UL, U, UR, L, R, DL, D, DR};

const char* directionName(int d);

// Bit d set when the kind moves in direction d (owner's view).
inline constexpr uint32_t PTYPE_DIRECTION_MASK[16] = {
    0x0,       // EMPTY
    0x0,       // EDGE
    0xaf,      // PPAWN
    0xaf,      // PLANCE
    0xaf,      // PKNIGHT
    0xaf,      // PSILVER
    0x5500aa,  // PBISHOP
    0xaa0055,  // PROOK
    0xff,      // KING
    0xaf,      // GOLD
    0x2,       // PAWN
    0x20000,   // LANCE
    0x300,     // KNIGHT
    0x57,      // SILVER
    0x550000,  // BISHOP
    0xaa0000,  // ROOK
};

inline constexpr uint32_t SHORT_DIRECTION_BITS = 0x0000ffff;
inline constexpr uint32_t LONG_DIRECTION_BITS = 0x00ff0000;

// The order in which hand kinds are counted, written and dropped.
inline constexpr Ptype HAND_PTYPE_ORDER[7] = {ROOK, BISHOP, GOLD, SILVER, KNIGHT, LANCE, PAWN};

// Upper-case letter to basic Ptype, indexed by letter - 'B'; 0 for other letters.
inline constexpr uint8_t PIECE_LETTER_PTYPE[18] = {
    BISHOP, 0, 0, 0, 0, GOLD, 0, 0, 0, KING, LANCE, 0, KNIGHT, 0, PAWN, 0, ROOK, SILVER};

// Letters of the basic kinds, indexed by Ptype - 8.
inline constexpr char PTYPE_LETTERS[] = "KGPLNSBR";

}  // namespace vek
