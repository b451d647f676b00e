/*
 * Reads the standard steady clock and installs that reader as the initial clock function.
 */
#include "search/clock.h"

#include <chrono>

namespace vek {

int64_t steadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

constinit ClockFunction millisecondClock = steadyMilliseconds;

}  // namespace vek
