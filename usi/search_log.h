// The search log ("Use Search Log"): a text file that every search appends
// to while the option is on: a header naming the position and the limits,
// one line per iteration, and the totals with the move played.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "board/move.h"
#include "search/go_limits.h"
#include "search/root_candidates.h"
#include "search/search_position.h"

namespace vek {

// The log of one search: open from its start to its end. A file that cannot
// be opened leaves it failed, and what is written to it is lost.
class SearchLog {
public:
    // Opens the file for appending and writes the header of the search.
    void open(const std::string& fileName, const SearchPosition& root, const GoLimits& limits);
    bool inUse() const { return file.is_open(); }

    // The iteration's line: what its first info line shows.
    void iteration(const SearchPosition& position, int depth, const RootCandidate& first);

    // The totals and the move played (with the ponder move when there is
    // one), then closes the file.
    void close(uint64_t nodes, Move best, Move ponder);

private:
    // "\nPonder move: " and the move, as a line of its own.
    void logPonderMove(Move ponder);

    std::ofstream file;
};

}  // namespace vek
