// The edge formation: worked values with its one weight, each position
// checked against its colour mirror.
#include <gtest/gtest.h>

#include "eval/edge_formation.h"
#include "eval/evaluation_tables.h"
#include "support/worked_values.h"

using namespace vek;
using evaltest::ONE_WEIGHT;

TEST(EdgeFormation, OneWeightGivesTheWorkedValue) {
    auto set = [] { evalTables().edgeFormationWeight = ONE_WEIGHT; };
    // Silver 2f, pawns 1e, 2e and 3f, knight 3g.
    const evaltest::WorkedCase cases[] = {
        {"the king on the other half", "4k4/9/9/9/7PP/6PS1/6N2/9/3K5 b - 1", set, edgeFormationValue, 1},
        {"the king on the middle file", "4k4/9/9/9/7PP/6PS1/6N2/9/4K4 b - 1", set, edgeFormationValue, 1},
        {"the king on the far edge", "4k4/9/9/9/7PP/6PS1/6N2/9/K8 b - 1", set, edgeFormationValue, 1},
        {"the king on file 4", "4k4/9/9/9/7PP/6PS1/6N2/9/5K3 b - 1", set, edgeFormationValue, 0},
        {"a gold for the silver", "4k4/9/9/9/7PP/6PG1/6N2/9/3K5 b - 1", set, edgeFormationValue, 0},
        {"a promoted silver", "4k4/9/9/9/7PP/6P+S1/6N2/9/3K5 b - 1", set, edgeFormationValue, 0},
        {"a pawn missing", "4k4/9/9/9/8P/6PS1/6N2/9/3K5 b - 1", set, edgeFormationValue, 0},
        {"the opponent's pieces", "4K4/9/9/9/7pp/6ps1/6n2/9/3k5 w - 1", set, edgeFormationValue, 0},
    };
    evaltest::expectWorkedValues(cases);
}
