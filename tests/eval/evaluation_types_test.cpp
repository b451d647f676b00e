// Stage values, the count-table printer, the weight vector and the
// evaluation state the static initialisation leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

#include "eval/evaluation.h"
#include "eval/evaluation_tables.h"
#include "eval/neighbour_pairs.h"
#include "eval/weights.h"

using namespace vek;

TEST(StageValues, AddComponentWiseAndPrintInBraces) {
    // Each component has its own size and sign, so a swapped or dropped one shows up: the third
    // sum is 3 + (-30) = -27, while the fourth adds 0 and stays 400.
    const StageValues a{{1, -2, 3, 400}}, b{{10, 20, -30, 0}};
    EXPECT_EQ(a + b, (StageValues{{11, 18, -27, 400}}));
    EXPECT_EQ(a - b, (StageValues{{-9, -22, 33, 400}}));
    EXPECT_EQ(-a, (StageValues{{-1, 2, -3, -400}}));
    std::ostringstream os;
    os << a;
    EXPECT_EQ(os.str(), "{1,-2,3,400}");
}

TEST(PrintCountTable, TwoHalvesOfSixteen) {
    int32_t counts[32];
    for (int i = 0; i < 32; ++i) counts[i] = i;
    std::ostringstream os;
    printCountTable(os, counts);
    // The comma after the last number of each half, and after each half, is part of the expected
    // text; 16 opens the second half.
    EXPECT_EQ(os.str(),
              "[[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,],[16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,],]");
}

TEST(Weights, EmptyOrZeros) {
    const Weights empty(0);
    EXPECT_EQ(empty.begin, nullptr);
    EXPECT_EQ(empty.end, nullptr);
    EXPECT_EQ(empty.dimension, 0u);

    Weights w(5);
    // Fatal on failure, because the loop below reads through this pointer.
    ASSERT_NE(w.begin, nullptr);
    EXPECT_EQ(w.end - w.begin, 5);
    EXPECT_EQ(w.dimension, 5u);
    for (uint32_t i = 0; i < w.dimension; ++i) EXPECT_EQ(w[i], 0);

    // A non-zero mark tells the moved buffer from a freshly zeroed one.
    w[3] = -7;
    Weights moved(std::move(w));
    EXPECT_EQ(moved[3], -7);
    EXPECT_EQ(w.begin, nullptr);
    EXPECT_EQ(w.dimension, 0u);
    // Assigns over an object that still owns five weights; the mark must not survive.
    moved = Weights(2);
    EXPECT_EQ(moved.dimension, 2u);
    EXPECT_EQ(moved[1], 0);
}

// Holds only while nothing earlier in the same process has written these weights.
TEST(StaticInitialisation, NeighbourPairWeightsHoldZerosBeforeAnyLoad) {
    const Weights& w = neighbourPairWeights();
    ASSERT_EQ(w.dimension, NEIGHBOUR_PAIR_WEIGHT_COUNT);
    ASSERT_NE(w.begin, nullptr);
    ASSERT_EQ(w.end - w.begin, 13296);
    for (const int16_t* p = w.begin; p != w.end; ++p) ASSERT_EQ(*p, 0);
}

TEST(StaticInitialisation, TablesAreZero) {
    for (const auto& t : {&evalTables().neighbourPairFileValues, &evalTables().neighbourPairRankValues}) {
        // Walks the four-dimensional table as one flat run; the quotient of the sizes is its total
        // number of int32_t entries.
        const int32_t* first = &(*t)[0][0][0][0];
        for (std::size_t i = 0; i < sizeof *t / sizeof *first; ++i) ASSERT_EQ(first[i], 0);
    }
    for (const StageValues& v : evalTables().attackForceValues) ASSERT_EQ(v, StageValues{});
    for (int32_t v : evalTables().kingAttackTable) ASSERT_EQ(v, 0);
}

// Allocators of 32-bit targets align to 8 bytes; the stage values need 16.
TEST(StaticInitialisation, TheTablesBlockIsAlignedForItsStageValues) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&evalTables()) % alignof(EvalTables), 0u);
    // Equality also shows that no other member raises the block's alignment above that of the
    // stage values.
    EXPECT_EQ(alignof(EvalTables), alignof(StageValues));
}
