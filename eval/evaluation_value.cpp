// The final value: four stage sums blended by the game progress.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "eval/evaluation.h"
#include "eval/progress.h"

namespace vek {

namespace {
// Entries every position adds, whoever is to move.
constexpr int SHARED_ENTRIES[] = {2,  3,  18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 32, 33, 34, 35,
                                  36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49};
// The pair entries, by the negated side to move.
constexpr int SIDE_ENTRIES[2][5] = {{8, 11, 12, 14, 16}, {9, 10, 13, 15, 17}};
}  // namespace

StageValues sumFeatureValues(const OpenMidEndingEval& e) {
    StageValues sum{};
    for (int k : SHARED_ENTRIES) sum += e.featureValues[k];
    for (int k : SIDE_ENTRIES[sideIndex(e.sideToMove)]) sum += e.featureValues[k];
    return sum;
}

int32_t evaluationValue(const OpenMidEndingEval& e) {
    // Wide arithmetic throughout: the products of a weight sum and a band
    // weight need not fit in 32 bits even when the value does.
    const int64_t scale = progressMax;
    const int64_t p = std::min(progressTermSum(e.progress), scale - 2);
    const int64_t l = p < 0 ? 0 : p >> 1;
    const int64_t half = scale / 2;
    const int64_t m = half / 3;
    const int64_t base = m * (int64_t(e.kingAttackValue) + e.neighbourPairValue + e.kingTwoPieceValues[0] +
                              e.kingTwoPieceValues[1]);
    const StageValues T = sumFeatureValues(e);
    int64_t value;
    if (l < m)
        value = base + (m - l) * T.v[0] + l * T.v[1];
    else if (l < 2 * m)
        value = base + (2 * m - l) * T.v[1] + (l - m) * T.v[2];
    else
        value = base + (half - l) * T.v[2] + (l - 2 * m) * T.v[3];
    constexpr int64_t limit = std::numeric_limits<int32_t>::max();
    return int32_t(std::clamp(value, -limit, limit));
}

}  // namespace vek
