/*
 * Fills the pruning and reduction tables from logarithmic and power formulas; entries the loops
 * skip stay zero from static initialisation.
 */
#include "search/search_tables.h"

#include <cmath>

namespace vek {

int8_t reductionTable[2][2][64][64];
int32_t futilityMargins[16][64];
int32_t futilityMoveCounts[2][32];

void initSearchTables() {
    for (int d = 1; d < 64; ++d) {
        for (int m = 1; m < 64; ++m) {
            const double x = std::log(double(d)) * std::log(double(m));
            // For d = m = 8, x is about 4.32: PV nodes get 2, improving non-PV nodes 4 and the
            // others 5.
            const int pv = x / 3.0 >= 1.0 ? int(std::floor(2.0 * x / 3.0)) : 0;
            const double nonPv = x / 2.25 + 0.33;
            const int k = nonPv >= 1.0 ? int(std::floor(2.0 * nonPv)) : 0;
            reductionTable[1][0][d][m] = reductionTable[1][1][d][m] = int8_t(pv);
            reductionTable[0][1][d][m] = int8_t(k);
            reductionTable[0][0][d][m] = int8_t(k > 4 ? k + 2 : k >= 3 ? k + 1 : k);
        }
    }

    const double ln2 = 0.6931471805599453;
    for (int d = 1; d < 16; ++d) {
        const int steps = int(std::log(d * d / 2.0) / ln2 + 1.001);
        for (int m = 0; m < 64; ++m) futilityMargins[d][m] = (14 * steps - m) * 8 + 45;
    }

    for (int d = 0; d < 32; ++d) {
        // Depth 8 gives 15 moves when improving and 45 / 4 = 11 otherwise; up to depth 4 both are
        // equal.
        const int improving = d == 0 ? 3 : int(3.001 + 0.3 * std::pow(double(d), 1.8));
        futilityMoveCounts[1][d] = improving;
        futilityMoveCounts[0][d] = d <= 4 ? improving : 3 * improving / 4;
    }
}

}  // namespace vek
