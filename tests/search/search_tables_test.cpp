// The search tables against the rows and examples that define them.
#include <gtest/gtest.h>

#include <vector>

#include "search/search_tables.h"

using namespace vek;

namespace {

// Samples one table row at move numbers 4, 8, 16 and 63, the last column. The depth here is in
// whole plies, while reduction() takes half plies: its 17 reads row 8.
std::vector<int> reductionRow(bool pv, bool improving, int depth) {
    std::vector<int> row;
    for (int m : {4, 8, 16, 63}) row.push_back(reductionTable[pv][improving][depth][m]);
    return row;
}

}  // namespace

TEST(SearchTables, Reductions) {
    EXPECT_EQ(reductionRow(false, false, 8), (std::vector<int>{4, 5, 7, 10}));
    EXPECT_EQ(reductionRow(false, false, 32), (std::vector<int>{5, 9, 11, 15}));
    EXPECT_EQ(reductionRow(false, true, 8), (std::vector<int>{3, 4, 5, 8}));
    EXPECT_EQ(reductionRow(true, false, 8), (std::vector<int>{0, 2, 3, 5}));
    EXPECT_EQ(reductionRow(true, true, 63), (std::vector<int>{3, 5, 7, 11}));
    for (int pv = 0; pv < 2; ++pv)
        for (int improving = 0; improving < 2; ++improving)
            for (int i = 0; i < 64; ++i) {
                // Index 0 has no logarithm, so row 0 and column 0 must hold plain zeros.
                EXPECT_EQ(reductionTable[pv][improving][0][i], 0);
                EXPECT_EQ(reductionTable[pv][improving][i][0], 0);
                EXPECT_EQ(reductionTable[pv][improving][1][i], 0) << "ln 1 is 0";
            }
    // Depth in half plies, move numbers beyond the table use its last column.
    EXPECT_EQ(reduction(false, false, 17, 16), 7);
    // Both arguments overrun the table: 500 half plies are 250 plies, so row 63 and column 63
    // answer with the 11 checked above.
    EXPECT_EQ(reduction(true, true, 500, 900), 11);
}

TEST(SearchTables, FutilityMargins) {
    EXPECT_EQ(futilityMargins[1][0], 45);
    EXPECT_EQ(futilityMargins[2][0], 269);
    EXPECT_EQ(futilityMargins[8][0], 717);
    EXPECT_EQ(futilityMargins[13][10], 749);
    EXPECT_EQ(futilityMargins[0][5], 0);
    // Row 0 holds zeros, so the 45 shows that -3 is raised to row 1.
    EXPECT_EQ(futilityMargin(-3, 0), 45) << "depths below one use the first row";
    EXPECT_EQ(futilityMargin(13, 100), futilityMargins[13][63]);
    // Depth 13 still reads the table; 14 is the first to get the constant.
    EXPECT_EQ(futilityMargin(14, 0), FUTILITY_MARGIN_NONE);
}

TEST(SearchTables, FutilityMoveCounts) {
    // Up to depth 4 the lists agree; from 5 the second is three quarters of the first, rounded
    // down: 10 gives 7.
    const std::vector<int> improving = {3, 3, 4, 5, 6, 8, 10, 12, 15}, notImproving = {3, 3, 4, 5, 6, 6, 7, 9, 11};
    for (size_t d = 0; d < improving.size(); ++d) {
        EXPECT_EQ(futilityMoveCounts[1][d], improving[d]) << d;
        EXPECT_EQ(futilityMoveCounts[0][d], notImproving[d]) << d;
    }
    EXPECT_EQ(futilityMoveCounts[1][31], 148);
    EXPECT_EQ(futilityMoveCounts[0][31], 111);
}
