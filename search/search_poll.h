// What thread 0 does every poll interval while it searches: read one waiting
// input line, raise the once-a-second progress flag and stop the search at
// its time, move-time or node limit; and the blocking wait for the end of a
// search that ran out of work while pondering or searching without limit.
#pragma once

#include <cstdint>

#include "search/go_limits.h"
#include "search/search_position.h"
#include "search/thread_pool.h"
#include "search/time_budget.h"

namespace vek {

struct PollState {
    int32_t counter = 0;          // node entries on thread 0 since the last poll
    int32_t interval = 30000;     // set by every search start
    int64_t lastProgressTime = 0;  // elapsed ms at the last progress flag
};

extern PollState pollState;

// The search start's share: clears the flags (ponder takes the "go" word),
// takes the start time, copies the limits, plans the budget and sets the
// poll interval (the node limit when it is below 1000).
void startSearchClock(const GoLimits& limits, int gamePly, const TimeOptions& options);

// Reads no input once the stop flag is set: what follows "stop" or
// "gameover" is for the command loop.
void checkInputAndLimits(const SearchPosition& position);

// Reads lines until "stop", "ponderhit" or "gameover"; "quit" or the end of
// input also end the wait and set the quit flag. Other flags stay as they are.
// "echo " and "isready" go to the active reporter, as during the search.
void awaitStopCommand();

// The node entry of every search function: thread 0 counts the entry and
// polls once the counter exceeds the interval.
inline void pollAtNodeEntry(const SearchPosition& position) {
    if (position.threadIndex == 0 && ++pollState.counter > pollState.interval) {
        pollState.counter = 0;
        checkInputAndLimits(position);
    }
}

}  // namespace vek
