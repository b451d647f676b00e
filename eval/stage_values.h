// Stage values: one signed 32-bit value per game stage, blended by the game
// progress into the final evaluation.
#pragma once

#include <cstdint>
#include <iosfwd>

namespace vek {

// Opening, early middle game, late middle game, ending. A trivial type, so
// tables of them are zero in static storage and `StageValues x{}` is zero;
// aligned so that the evaluation object is copied as whole blocks.
struct alignas(16) StageValues {
    int32_t v[4];

    constexpr StageValues& operator+=(const StageValues& o) {
        for (int i = 0; i < 4; ++i) v[i] += o.v[i];
        return *this;
    }
    constexpr StageValues& operator-=(const StageValues& o) {
        for (int i = 0; i < 4; ++i) v[i] -= o.v[i];
        return *this;
    }
    friend constexpr StageValues operator+(StageValues a, const StageValues& b) { return a += b; }
    friend constexpr StageValues operator-(StageValues a, const StageValues& b) { return a -= b; }
    friend constexpr StageValues operator-(const StageValues& a) { return StageValues{} - a; }
    friend constexpr bool operator==(const StageValues& a, const StageValues& b) {
        return a.v[0] == b.v[0] && a.v[1] == b.v[1] && a.v[2] == b.v[2] && a.v[3] == b.v[3];
    }
};

// The pair features keep one value for each side to move: `first` counts
// when BLACK is to move, `second` when WHITE is.
struct StageValuesPair {
    StageValues first;
    StageValues second;

    constexpr StageValuesPair& operator+=(const StageValuesPair& o) {
        first += o.first;
        second += o.second;
        return *this;
    }
    friend constexpr bool operator==(const StageValuesPair& a, const StageValuesPair& b) {
        return a.first == b.first && a.second == b.second;
    }
};

// "{a,b,c,d}".
std::ostream& operator<<(std::ostream& os, const StageValues& values);

}  // namespace vek
