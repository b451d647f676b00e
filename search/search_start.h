// The start and end of a search as "go" asks for it: the book, the options
// in force, the table, the threads and the search log; then the search and
// the "bestmove" answer.
#pragma once

#include "board/move.h"
#include "search/search_position.h"
#include "usi/go_limits.h"

namespace vek {

// Searches the root position among the listed moves (ended by MOVE_NONE;
// empty means all) and answers "bestmove". True when the command loop is to
// go on reading, false after "quit" or the end of input.
bool startSearch(SearchPosition& root, const GoLimits& limits, const Move* searchMoves);

// Answers a move found without searching (a book move, "win"): a pondering
// or infinite "go" first waits for its "stop" or "ponderhit". False after
// "quit" or the end of input.
bool answerWithoutSearch(Move move, const GoLimits& limits);

// The table as the options ask for it: sized by "Hash", and emptied once
// "Clear Hash" was pressed (the button then reads "false" again). Sizing and
// clearing take time, so the front end's commands call this while the engine
// is idle ("setoption" of either option, "isready"); the search start calls
// it too and then finds nothing left to do.
void prepareTable();

}  // namespace vek
