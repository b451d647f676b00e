// Counts the move paths of a position to a depth with the search's own
// generators and copy-make: a check of both against known counts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "search/search_position.h"

namespace vek {

// The deepest count, in plies. Six plies take seconds at the start position;
// a middle game full of drops takes far longer, so a count stays stoppable.
inline constexpr int32_t PERFT_MAX_PLIES = 6;

// The plies asked for, at most PERFT_MAX_PLIES: a deeper request is cut
// down with a note on the error stream.
int32_t perftPliesWithinCap(int32_t plies);

// Input read during a count. "stop" ends the count early (its total is
// then partial); every other line is held, in order, for the command loop
// to answer once the count is over, so that a script's later commands, its
// "quit" included, wait for the count as they would without the polling.
struct PerftInput {
    bool stopped = false;
    bool quitHeld = false;  // one of the held lines is a "quit"
    std::vector<std::string> heldLines;
};

// The number of move paths `depth` half plies deep (one ply is 2; depth 2 or
// less gives the number of moves: evasions in check, all moves otherwise),
// the last ply counted without making its moves. At most PERFT_MAX_PLIES
// deep. The position is left as it was, but its `nodes` have grown by the
// moves made. With `input`, lines waiting on input are read now and then;
// the end of input is no reason to stop.
uint64_t perft(SearchPosition& position, int32_t depth, PerftInput* input = nullptr);

}  // namespace vek
