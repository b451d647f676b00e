// Piece sets (64-bit, by piece number) and square sets (128-bit, by square
// index), both walked lowest bit first.
#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>

#include "board/piece.h"
#include "board/types.h"

namespace vek {

// On 32-bit targets the 64-bit scan and count builtins are library calls:
// there both work on the two 32-bit halves (ARMv7-A then scans with rbit and
// clz, ARMv5TE with clz).
inline constexpr bool NARROW_WORDS = sizeof(void*) < 8;

// Index of the lowest set bit; 64 for 0.
constexpr int lowestBit(uint64_t x) {
    if constexpr (NARROW_WORDS) {
        const uint32_t low = uint32_t(x);
        return low ? std::countr_zero(low) : 32 + std::countr_zero(uint32_t(x >> 32));
    } else {
        return std::countr_zero(x);
    }
}

constexpr int bitCount(uint64_t x) {
    if constexpr (NARROW_WORDS) {
        // Neither 32-bit ARM target has a population count outside NEON.
        auto count32 = [](uint32_t v) {
            v -= (v >> 1) & 0x55555555u;
            v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
            return int((((v + (v >> 4)) & 0x0f0f0f0fu) * 0x01010101u) >> 24);
        };
        return count32(uint32_t(x)) + count32(uint32_t(x >> 32));
    } else {
        return std::popcount(x);
    }
}

using PieceSet = uint64_t;

constexpr PieceSet pieceBit(int number) { return PieceSet(1) << number; }

// Removes and returns the lowest piece number of a non-empty set.
inline int popLowestPiece(PieceSet& set) {
    assert(set != 0);
    const int n = lowestBit(set);
    set &= set - 1;
    return n;
}

template <typename F>
inline void forEachPiece(PieceSet set, F&& f) {
    while (set) f(popLowestPiece(set));
}

constexpr PieceSet rangeMask(int first, int end) {
    return end > first ? ((PieceSet(1) << (end - first)) - 1) << first : 0;
}

// The numbers of each kind, promoted and basic forms alike.
inline constexpr std::array<PieceSet, 16> PTYPE_PIECE_MASK = [] {
    std::array<PieceSet, 16> t{};
    for (int k = 0; k < 16; ++k) t[k] = rangeMask(FIRST_PIECE_NUMBER[k], END_PIECE_NUMBER[k]);
    return t;
}();

inline constexpr PieceSet KINGS_MASK = PTYPE_PIECE_MASK[KING];
inline constexpr PieceSet ALL_PIECES_MASK = rangeMask(0, PIECE_COUNT);
inline constexpr PieceSet LONG_PIECES_MASK = rangeMask(FIRST_LONG_PIECE, PIECE_COUNT);

// Square index (x-1)*9 + y, 1..81; 0 for every non-board cell.
inline constexpr std::array<uint8_t, BOARD_CELLS> SQUARE_INDEX = [] {
    std::array<uint8_t, BOARD_CELLS> t{};
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y) t[makeSquare(x, y)] = uint8_t((x - 1) * 9 + y);
    return t;
}();

inline constexpr std::array<uint16_t, 82> SQUARE_OF_INDEX = [] {
    std::array<uint16_t, 82> t{};
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y) t[(x - 1) * 9 + y] = uint16_t(makeSquare(x, y));
    return t;
}();

constexpr int squareIndex(int square) { return SQUARE_INDEX[square]; }
constexpr int squareOfIndex(int index) { return SQUARE_OF_INDEX[index]; }

struct SquareSet {
    uint64_t low = 0;   // indices 0..63
    uint64_t high = 0;  // indices 64..127

    constexpr bool empty() const { return (low | high) == 0; }
    constexpr explicit operator bool() const { return !empty(); }
    constexpr int count() const { return bitCount(low) + bitCount(high); }
    constexpr bool testIndex(int i) const {
        return i < 64 ? (low >> i) & 1 : (high >> (i - 64)) & 1;
    }
    constexpr bool contains(int square) const;

    constexpr SquareSet& operator|=(SquareSet o) { low |= o.low; high |= o.high; return *this; }
    constexpr SquareSet& operator&=(SquareSet o) { low &= o.low; high &= o.high; return *this; }
    constexpr SquareSet& operator^=(SquareSet o) { low ^= o.low; high ^= o.high; return *this; }
    constexpr SquareSet operator~() const { return {~low, ~high}; }
    friend constexpr SquareSet operator|(SquareSet a, SquareSet b) { return a |= b; }
    friend constexpr SquareSet operator&(SquareSet a, SquareSet b) { return a &= b; }
    friend constexpr SquareSet operator^(SquareSet a, SquareSet b) { return a ^= b; }
    friend constexpr bool operator==(SquareSet, SquareSet) = default;

    // Removes and returns the lowest square index of a non-empty set.
    int popLowestIndex() {
        assert(!empty());
        if (low) {
            const int i = lowestBit(low);
            low &= low - 1;
            return i;
        }
        const int i = lowestBit(high);
        high &= high - 1;
        return i + 64;
    }

    template <typename F>
    void forEachSquare(F&& f) const {
        SquareSet s = *this;
        while (s) f(squareOfIndex(s.popLowestIndex()));
    }
};

constexpr SquareSet indexSet(int i) {
    return i < 64 ? SquareSet{uint64_t(1) << i, 0} : SquareSet{0, uint64_t(1) << (i - 64)};
}

// For each cell, the set holding only that square (empty for non-board cells).
inline constexpr std::array<SquareSet, BOARD_CELLS> SINGLE_SQUARE_SET = [] {
    std::array<SquareSet, BOARD_CELLS> t{};
    for (int s = 0; s < BOARD_CELLS; ++s)
        if (SQUARE_INDEX[s]) t[s] = indexSet(SQUARE_INDEX[s]);
    return t;
}();

constexpr bool SquareSet::contains(int square) const {
    return !(*this & SINGLE_SQUARE_SET[square]).empty();
}

}  // namespace vek
