// The limits of one search, filled by "go" and the benchmark.
#pragma once

#include <cstdint>

namespace vek {

struct GoLimits {
    int32_t time = 0;        // remaining time of the side to move, ms
    int32_t increment = 0;   // its increment, ms
    int32_t movesToGo = 0;
    int32_t moveTime = 0;    // "movetime" or "byoyomi", whichever came last
    int32_t depth = 0;
    int32_t nodes = 0;
    uint8_t infinite = 0;
    uint8_t ponder = 0;
};

}  // namespace vek
