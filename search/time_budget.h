// The time budget of one search: how long it aims to think and how long it
// may think at most, planned from the clock state of "go", the game ply and
// the time options.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>

#include "search/go_limits.h"

namespace vek {

struct TimeBudget {
    int64_t optimum = 0;  // ms the search aims to use
    int64_t maximum = 0;  // ms the search must not exceed
    int64_t extra = 0;    // ms added to optimum while the best move is unstable
};

extern TimeBudget timeBudget;

// What the plan reads besides the clock: the reserve kept for emergencies
// (a base and a time per move, over a horizon of moves), the least time a
// move takes, and whether the engine ponders (then it aims a quarter longer:
// it also thinks on the opponent's time).
struct TimeOptions {
    int32_t emergencyMoveHorizon = 50;  // moves
    int32_t emergencyBaseTime = 20000;  // ms
    int32_t emergencyMoveTime = 1000;   // ms
    int32_t minimumThinkingTime = 20;   // ms
    bool ponder = false;
};

inline constexpr int MOVE_IMPORTANCE_PLIES = 512;

struct ImportancePoint {
    int ply;
    int32_t value;
};

// How much of the remaining time a move at this game ply deserves, relative
// to the later moves: flat in the opening, falling as a game grows long. The
// curve runs straight between these points.
inline constexpr ImportancePoint MOVE_IMPORTANCE_POINTS[] = {
    {0, 7780}, {19, 7780}, {50, 7308}, {100, 3765}, {200, 591}, {300, 105}, {400, 15}, {511, 1},
};

inline constexpr std::array<int32_t, MOVE_IMPORTANCE_PLIES> MOVE_IMPORTANCE = [] {
    std::array<int32_t, MOVE_IMPORTANCE_PLIES> table{};
    for (size_t i = 0; i + 1 < std::size(MOVE_IMPORTANCE_POINTS); ++i) {
        const ImportancePoint a = MOVE_IMPORTANCE_POINTS[i], b = MOVE_IMPORTANCE_POINTS[i + 1];
        for (int ply = a.ply; ply <= b.ply; ++ply)
            table[ply] = a.value - (a.value - b.value) * (ply - a.ply) / (b.ply - a.ply);
    }
    return table;
}();

constexpr int32_t moveImportance(int64_t ply) {
    return MOVE_IMPORTANCE[ply < 0 ? 0 : ply >= MOVE_IMPORTANCE_PLIES ? MOVE_IMPORTANCE_PLIES - 1 : int(ply)];
}

// A front end forfeits a move that arrives after its clock or period ends, so
// every deadline keeps this much in hand: 50 ms, or a twentieth of the period
// when that is more.
constexpr int64_t safetyMargin(int64_t period) { return period / 20 > 50 ? period / 20 : 50; }

// The elapsed time at which a search with this move time or byoyomi stops
// (0 for a period no longer than the margin).
constexpr int64_t moveTimeDeadline(int64_t period) {
    return period > safetyMargin(period) ? period - safetyMargin(period) : 0;
}

// Plans the budget for a search with these limits at this game ply. Always
// 0 <= optimum <= maximum <= the time left less its safety margin.
void planTimeBudget(TimeBudget& budget, const GoLimits& limits, int gamePly, const TimeOptions& options);

}  // namespace vek
