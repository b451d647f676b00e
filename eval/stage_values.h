// Stage values: one signed 32-bit value per game stage, blended by the game
// progress into the final evaluation.
#pragma once

#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <type_traits>

namespace vek {

enum Stage : int { OPENING, EARLY_MIDDLE_GAME, LATE_MIDDLE_GAME, ENDING, STAGE_COUNT };

// One value per stage. A trivial type, so tables of them are zero in a
// zero-filled block and `StageValues x{}` is zero; aligned so that the
// evaluation object is copied as whole blocks.
struct alignas(16) StageValues {
    int32_t stages[STAGE_COUNT];

    constexpr StageValues& operator+=(const StageValues& o) {
        if (std::is_constant_evaluated()) {
            for (int i = 0; i < STAGE_COUNT; ++i) stages[i] += o.stages[i];
        } else {
            setLanes(lanes() + o.lanes());
        }
        return *this;
    }
    constexpr StageValues& operator-=(const StageValues& o) {
        if (std::is_constant_evaluated()) {
            for (int i = 0; i < STAGE_COUNT; ++i) stages[i] -= o.stages[i];
        } else {
            setLanes(lanes() - o.lanes());
        }
        return *this;
    }
    friend constexpr StageValues operator+(StageValues a, const StageValues& b) { return a += b; }
    friend constexpr StageValues operator-(StageValues a, const StageValues& b) { return a -= b; }
    friend constexpr StageValues operator-(const StageValues& a) { return StageValues{} - a; }
    friend constexpr bool operator==(const StageValues& a, const StageValues& b) {
        for (int i = 0; i < STAGE_COUNT; ++i)
            if (a.stages[i] != b.stages[i]) return false;
        return true;
    }

private:
    // The four stages as one vector, so that the sums of the many table
    // lookups are one instruction each where the target has the registers
    // (the compiler splits it into four on the others).
    using Lanes = int32_t __attribute__((vector_size(16)));
    Lanes lanes() const {
        Lanes v;
        std::memcpy(&v, stages, sizeof v);
        return v;
    }
    void setLanes(Lanes v) { std::memcpy(stages, &v, sizeof v); }
};

// A pair feature's two values, one for each side to move; the two entries a
// pair is stored in say for which side to move the value adds each.
struct StageValuesPair {
    StageValues first;
    StageValues second;

    constexpr StageValuesPair& operator+=(const StageValuesPair& o) {
        first += o.first;
        second += o.second;
        return *this;
    }
    friend constexpr StageValuesPair operator+(StageValuesPair a, const StageValuesPair& b) { return a += b; }
    friend constexpr bool operator==(const StageValuesPair& a, const StageValuesPair& b) {
        return a.first == b.first && a.second == b.second;
    }
};

// "{a,b,c,d}".
std::ostream& operator<<(std::ostream& os, const StageValues& values);

}  // namespace vek
