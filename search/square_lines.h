// Squares on one file, rank or diagonal, for the search's move relations.
#pragma once

#include <cstdint>

#include "board/tables.h"

namespace vek {

// The long direction code of the ray from one square through another; 0 when
// they are not on one line.
inline uint8_t rayDirection(int from, int to) { return LONG_DIRECTION_BY_XY[xyIndexOf(from, to)]; }

// `middle` lies strictly between the two squares on one line.
inline bool strictlyBetween(int from, int middle, int to) {
    const uint8_t d = rayDirection(from, middle);
    return d != 0 && d == rayDirection(middle, to);
}

}  // namespace vek
