// Walks along a principal variation through the transposition table: writing
// one into it before an iteration, reading one back after it, and printing
// the entries along one for "show_tree".
#pragma once

#include <iosfwd>

#include "board/move.h"
#include "search/search_position.h"

namespace vek {

// A principal variation holds at most this many moves.
inline constexpr int MAX_PV_MOVES = 100;

// Stores pv[0], pv[1], ... (ended by MOVE_NONE) along the line from the
// position, leaving entries alone whose move is already the line's.
void insertPvIntoTable(SearchPosition& position, const Move* pv);

// Writes pv[index], pv[index + 1], ... from the table's moves along the line,
// ended by MOVE_NONE: at a missing, implausible or illegal move, at 100
// moves, at a repetition (unless one side checked all through the cycle or
// index is at most 1), or before the key history is full.
void extractPvFromTable(SearchPosition& position, Move* pv, int index);

// The entries along the table's line, on the stream: "tte->..." lines and
// "move=" lines.
void dumpTableAlongPv(SearchPosition& position, std::ostream& os);

}  // namespace vek
