// The per-square effect record: which pieces reach a square, which of them by a
// long ray, and how many of each side.
#pragma once

#include <cstdint>

#include "board/sets.h"
#include "board/types.h"

namespace vek {

// Bits 0-39: piece n has an effect on the square. Bits 40-47: long piece n
// (32..39) reaches it by a long direction (bit n + 8). Byte 6: BLACK count,
// byte 7: WHITE count. One effect is added or removed as one 64-bit sum.
using SquareEffect = uint64_t;

inline constexpr SquareEffect EFFECT_PIECE_BITS = 0x000000ffffffffffull;
inline constexpr SquareEffect EFFECT_LONG_BITS = 0x0000ff0000000000ull;

constexpr SquareEffect countBit(Side owner) { return owner == BLACK ? 1ull << 48 : 1ull << 56; }
// The long-effect bit of long piece n.
constexpr SquareEffect longEffectBit(int n) { return 1ull << (n + 8); }
constexpr SquareEffect shortDelta(Side owner, int n) { return (1ull << n) + countBit(owner); }
constexpr SquareEffect longDelta(Side owner, int n) { return shortDelta(owner, n) + longEffectBit(n); }

constexpr int effectCount(SquareEffect e, Side side) {
    return side == BLACK ? int((e >> 48) & 0xff) : int(e >> 56);
}
constexpr PieceSet effectPieces(SquareEffect e) { return e & EFFECT_PIECE_BITS; }
// The long pieces reaching the square, as a PieceSet (numbers 32..39).
constexpr PieceSet effectLongPieces(SquareEffect e) { return (e >> 8) & LONG_PIECES_MASK; }

}  // namespace vek
