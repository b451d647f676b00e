// The time budget as a pure function of the clock state: the worked cases,
// and the bounds that hold for every clock state, option set and game ply.
#include <gtest/gtest.h>

#include <limits>

#include "search/time_budget.h"

using namespace vek;

namespace {

constexpr int32_t MAX32 = std::numeric_limits<int32_t>::max();

// Runs planTimeBudget on limits built from the three clock values. The budget starts with -1 in
// its fields, so one the planner leaves unwritten fails the checks for 0 or more.
TimeBudget plan(int32_t time, int32_t increment, int32_t movesToGo, int ply, TimeOptions options = {}) {
    GoLimits limits;
    limits.time = time;
    limits.increment = increment;
    limits.movesToGo = movesToGo;
    TimeBudget budget{-1, -1, -1};
    planTimeBudget(budget, limits, ply, options);
    return budget;
}

}  // namespace

TEST(MoveImportance, FallsThroughItsPoints) {
    const std::pair<int, int32_t> points[] = {{0, 7780}, {19, 7780}, {50, 7308}, {100, 3765},
                                              {200, 591}, {300, 105}, {400, 15},   {511, 1}};
    for (const auto& [ply, value] : points) EXPECT_EQ(MOVE_IMPORTANCE[ply], value) << ply;
    for (int ply = 1; ply < MOVE_IMPORTANCE_PLIES; ++ply) EXPECT_LE(MOVE_IMPORTANCE[ply], MOVE_IMPORTANCE[ply - 1]) << ply;
    // Plies outside the table take its nearest end. The second ply needs 64 bits: 2 to the power
    // 40 cut to 32 bits is 0, which would give 7780 instead of 1.
    EXPECT_EQ(moveImportance(-5), 7780);
    EXPECT_EQ(moveImportance(int64_t(1) << 40), 1);
}

TEST(TimeBudget, WorkedCases) {
    struct Case {
        const char* name;
        int32_t time, increment, movesToGo;
        int ply;
        TimeOptions options;
        int64_t optimum, maximum;
    };
    TimeOptions ponder;
    ponder.ponder = true;
    TimeOptions minimum0;
    minimum0.minimumThinkingTime = 0;
    // The two-move cases share t2 = 81000 with M = 20: half is 40500, plus 20 gives 40520, and
    // 0.665 of it is 53865, plus 20 gives 53885. Pondering multiplies the optimum by 1.25, so
    // 40520 becomes 50650, while 79020 would become 98775 and falls back to its maximum. For a
    // clock of 60 the minimum of 20 is cut to the 10 that the margin of 50 leaves.
    const Case cases[] = {
        // One move to go: all of t = T - B - E, plus M.
        {"one move to go", 100000, 0, 1, 40, {}, 79020, 79020},
        {"one move to go, pondering: capped by the maximum", 100000, 0, 1, 40, ponder, 79020, 79020},
        // Two moves of equal importance: half of t2 for the optimum, 0.665 of it for the maximum.
        {"two moves to go", 100000, 3000, 2, 0, {}, 40520, 53885},
        {"two moves to go, pondering: a quarter more", 100000, 3000, 2, 0, ponder, 50650, 53885},
        {"no main time, no increment", 0, 0, 0, 0, {}, 0, 0},
        {"negative main time counts as none", -5000, 0, 0, 0, {}, 0, 0},
        {"no time left but the minimum: within the margin", 60, 0, 0, 0, {}, 10, 10},
        {"the emergency base eats the clock", 10000, 0, 0, 0, minimum0, 0, 0},
    };
    for (const Case& c : cases) {
        const TimeBudget b = plan(c.time, c.increment, c.movesToGo, c.ply, c.options);
        EXPECT_EQ(b.optimum, c.optimum) << c.name;
        EXPECT_EQ(b.maximum, c.maximum) << c.name;
        EXPECT_EQ(b.extra, 0) << c.name;
    }
}

TEST(TimeBudget, SixtyOrMoreMovesToGoAreNoneGiven) {
    for (const int ply : {0, 80, 300}) {
        const TimeBudget none = plan(900000, 5000, 0, ply);
        for (const int32_t movesToGo : {60, 61, 1000, -3}) {
            const TimeBudget b = plan(900000, 5000, movesToGo, ply);
            EXPECT_EQ(b.optimum, none.optimum) << movesToGo;
            EXPECT_EQ(b.maximum, none.maximum) << movesToGo;
        }
        // 59 still counts as a real number of moves, so its share of the clock is smaller than
        // with 2 to go.
        EXPECT_LT(plan(900000, 5000, 59, ply).optimum, plan(900000, 5000, 2, ply).optimum);
    }
}

// 0 <= optimum <= maximum <= the time left less its margin, whatever the
// clock says (negative, zero, huge), the options allow and the game ply is.
TEST(TimeBudget, AlwaysWithinTheTimeLeft) {
    std::vector<TimeOptions> optionSets;
    optionSets.push_back(TimeOptions{});
    // Each number takes 0 and a larger value, and ponder both states: 32 sets, 33 with the
    // defaults.
    for (const int32_t horizon : {0, 60})
        for (const int32_t base : {0, 30000})
            for (const int32_t moveTime : {0, 5000})
                for (const int32_t minimum : {0, 5000})
                    for (const bool ponder : {false, true})
                        optionSets.push_back(TimeOptions{horizon, base, moveTime, minimum, ponder});
    // The clock values sit around the margin of 50 and at the top of int32_t, where adding an
    // equally large increment would overflow a 32-bit sum.
    for (const int32_t time : {-1, 0, 1, 49, 50, 51, 120, 999, 5000, 60000, 3600000, MAX32})
        for (const int32_t increment : {-100, 0, 1000, 30000, MAX32})
            for (const int32_t movesToGo : {-1, 0, 1, 2, 30, 59, 60})
                for (const int ply : {-1, 0, 60, 250, 511, 100000})
                    for (const TimeOptions& options : optionSets) {
                        const TimeBudget b = plan(time, increment, movesToGo, ply, options);
                        // A negative clock counts as 0, which gives a limit of 0 and so forces
                        // optimum and maximum to 0.
                        const int64_t limit = moveTimeDeadline(std::max(time, 0));
                        ASSERT_TRUE(0 <= b.optimum && b.optimum <= b.maximum && b.maximum <= limit)
                            << "time " << time << " inc " << increment << " mtg " << movesToGo << " ply " << ply
                            << ": optimum " << b.optimum << " maximum " << b.maximum << " limit " << limit;
                    }
}

// The margin is the larger of 50 and a twentieth of the period, rounded down, and the result does
// not fall below 0. For 1019 a twentieth is 50.95, so 50 comes off and 969 stays; for 2000 it is
// 100, leaving 1900.
TEST(TimeBudget, SafetyMarginRule) {
    const std::pair<int64_t, int64_t> cases[] = {{0, 0},     {50, 0},     {51, 1},      {100, 50},
                                                 {1000, 950}, {1019, 969}, {2000, 1900}, {10000, 9500}};
    for (const auto& [period, deadline] : cases) EXPECT_EQ(moveTimeDeadline(period), deadline) << period;
}
