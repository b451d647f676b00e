// The search's shared state that the search start sets, thread 0's input
// poll writes and every searching thread reads: the flags, the start time and
// the limits of the current search.
#pragma once

#include <atomic>
#include <cstdint>

#include "search/clock.h"
#include "search/go_limits.h"

namespace vek {

// A flag that several threads read without a lock; no data hangs on it, so
// relaxed order is enough.
class SearchFlag {
public:
    operator bool() const { return value.load(std::memory_order_relaxed); }
    SearchFlag& operator=(bool v) {
        value.store(v, std::memory_order_relaxed);
        return *this;
    }

private:
    std::atomic<bool> value{false};
};

struct SearchFlags {
    SearchFlag stop;             // every search function returns at its next node
    SearchFlag quit;             // the command loop ends after this search
    SearchFlag ponder;           // pondering: no time limit applies; cleared by "ponderhit"
    SearchFlag stopOnPonderhit;  // the clock said stop while pondering: "ponderhit" stops
    SearchFlag printInfoNow;     // a second has passed: print the progress line
    SearchFlag firstRootMove;    // the root searches its first candidate
    SearchFlag failLow;          // the current iteration failed low at the root
    // "stop", "ponderhit", "gameover" or "quit" came: a pondering or infinite
    // search that ends answers at once instead of waiting for one of them.
    SearchFlag released;
};

extern SearchFlags searchFlags;

// Clock value at the start of the current search, ms.
extern int64_t searchStartTime;
// The limits of the current search as "go" gave them; the live ponder state
// is searchFlags.ponder.
extern GoLimits searchLimits;

// Milliseconds since the current search started.
inline int64_t searchElapsed() { return nowMilliseconds() - searchStartTime; }

}  // namespace vek
