// The settings of one search, typed: the front end fills them from its
// options when a search starts, and the search reads nothing else.
#pragma once

#include <cstdint>

#include "search/time_budget.h"

namespace vek {

// The threads and how they share the work of deep nodes.
struct ThreadSettings {
    int32_t threads = 1;                  // the active threads of the search
    int32_t minimumSplitDepth = 4;        // plies
    int32_t maxThreadsPerSplitPoint = 5;  // the master counted
    bool useSleepingThreads = false;      // idle threads sleep rather than spin
};

struct SearchSettings {
    ThreadSettings threads;
    int32_t hashMegabytes = 64;  // the table's size, which the front end has normally made already
    int32_t multiPv = 1;         // the PV lines shown
    int32_t skillLevel = 20;     // below 20 the move is chosen among several lines
    int32_t drawValue = 0;       // the engine's own side sees twice this for a draw
    bool ownBook = true;         // answer from the book when it knows the position
    // The clock's options; when the engine ponders, the answer also names
    // the move it expects in reply.
    TimeOptions time;
};

}  // namespace vek
