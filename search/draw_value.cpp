/*
 * Doubles the value in 64 bits before clamping, so nothing overflows, and negates it for a WHITE
 * root.
 */
#include "search/draw_value.h"

#include <algorithm>

namespace vek {

int32_t drawValue = 0;

void setDrawValue(int value, Side rootSide) {
    const int64_t doubled = std::clamp<int64_t>(2 * int64_t(value), -DRAW_VALUE_LIMIT, DRAW_VALUE_LIMIT);
    drawValue = int32_t(rootSide == WHITE ? -doubled : doubled);
}

}  // namespace vek
