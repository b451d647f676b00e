/*
 * Plans a move's time by trying each horizon up to 60 moves, or up to the moves to go if fewer,
 * and keeping the smallest optimum and maximum found. Both start at the whole clock, so a horizon
 * can only lower them. The ponder bonus comes before the clamps, which keep it from lifting the
 * optimum past the maximum.
 */
#include "search/time_budget.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vek {

TimeBudget timeBudget;

void planTimeBudget(TimeBudget& budget, const GoLimits& limits, int gamePly, const TimeOptions& options) {
    const int64_t time = std::max<int64_t>(limits.time, 0);
    const int64_t increment = std::max<int64_t>(limits.increment, 0);
    const int64_t minimum = options.minimumThinkingTime;
    budget.extra = 0;
    budget.optimum = budget.maximum = time;

    // Each horizon of h moves gives one candidate: the share of what is left
    // for h moves that this move deserves against the player's later ones.
    const int horizon = limits.movesToGo > 0 && limits.movesToGo < 60 ? limits.movesToGo : 60;
    const float thisMove = float(moveImportance(gamePly));
    int64_t later = 0;
    for (int h = 1; h <= horizon; ++h) {
        // The player's own moves are two plies apart. At h = 1 nothing is added, so both ratios
        // are 1.
        if (h > 1) later += moveImportance(int64_t(gamePly) + 2 * (h - 1));
        const int64_t left = time + (h - 1) * increment - options.emergencyBaseTime -
                             std::min<int64_t>(h, options.emergencyMoveHorizon) * options.emergencyMoveTime;
        // The reserves can exceed the clock; the candidate is then just the minimum.
        const float t = float(std::max<int64_t>(left, 0));
        const float other = float(later);
        const float optimumRatio = thisMove / (thisMove + other);
        const float maximumRatio =
            std::min(3.0f * thisMove / (3.0f * thisMove + other), (thisMove + 0.33f * other) / (thisMove + other));
        budget.optimum = std::min(budget.optimum, int64_t(std::floor(t * optimumRatio)) + minimum);
        budget.maximum = std::min(budget.maximum, int64_t(std::floor(t * maximumRatio)) + minimum);
    }
    if (options.ponder) budget.optimum += budget.optimum / 4;

    // With 60 ms left, no increment and the default options, each candidate is 20 ms, which the 10
    // ms deadline then cuts.
    const int64_t deadline = moveTimeDeadline(time);
    budget.maximum = std::clamp<int64_t>(budget.maximum, 0, deadline);
    budget.optimum = std::clamp<int64_t>(budget.optimum, 0, budget.maximum);
}

}  // namespace vek
