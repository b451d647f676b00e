/*
 * Checks evaluation features against hand-worked multiples of one weight, on each position and on
 * its colour mirror.
 */
#include "support/worked_values.h"

#include <gtest/gtest.h>

#include <string>

#include "support/board_fixtures.h"
#include "support/colour_mirror.h"
#include "support/eval_harness.h"

namespace evaltest {

using namespace vek;

void expectWorkedValues(std::span<const WorkedCase> cases) {
    for (const WorkedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before setWeight, which puts the case's single weight into the cleared
        // tables.
        const ClearedTables cleared;
        c.setWeight();
        const BoardState st = fixtures::position(std::string("sfen ") + c.sfen);
        StageValues expected{};
        // With times 2 and constant 10, the weight {1, -2, 3, 5} gives {12, 6, 16, 20}.
        for (int s = 0; s < STAGE_COUNT; ++s) expected.stages[s] = c.times * ONE_WEIGHT.stages[s] + c.constant;
        EXPECT_EQ(c.feature(st), expected);
        EXPECT_EQ(c.feature(fixtures::colourMirror(st)), -expected) << "mirrored";
    }
}

Weights oneWeightBlock(uint32_t count, uint32_t i) {
    Weights w(count);
    // With count 8 and i 1 the entries set are 1, 3, 5 and 7; i must stay below count / 4.
    for (int s = 0; s < STAGE_COUNT; ++s) w[s * (count / 4) + i] = int16_t(ONE_WEIGHT.stages[s]);
    return w;
}

}  // namespace evaltest
