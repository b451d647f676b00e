// The engine's millisecond clock: monotonic, 64-bit, read through a
// replaceable function so that tests decide what time it is. Only thread 0's
// input poll and the search start read it, never the node loop.
#pragma once

#include <cstdint>

namespace vek {

// Milliseconds of a steady clock since an arbitrary origin.
int64_t steadyMilliseconds();

using ClockFunction = int64_t (*)();

// The clock in force; steadyMilliseconds unless a test has replaced it.
extern ClockFunction millisecondClock;

inline int64_t nowMilliseconds() { return millisecondClock(); }

}  // namespace vek
