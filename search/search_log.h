// The search log ("Use Search Log"): a text file that every search appends
// to while the option is on: a header naming the position and the limits,
// one line per iteration, and the totals with the move played.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "board/move.h"
#include "search/search_position.h"
#include "usi/go_limits.h"

namespace vek {

// Open only while a search that logs runs; a file that cannot be opened
// leaves it failed, and what is written to it is lost.
extern std::ofstream searchLogFile;

inline bool searchLogInUse() { return searchLogFile.is_open(); }

// Opens the file for appending and writes the header of the search.
void openSearchLog(const std::string& fileName, const SearchPosition& root, const GoLimits& limits);

// The totals and the move played (with the ponder move when there is one),
// then closes the file.
void closeSearchLog(uint64_t nodes, Move best, Move ponder);

// "\nPonder move: " and the move, as a line of its own.
void logPonderMove(Move ponder);

}  // namespace vek
