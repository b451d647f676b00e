// The start and end of a search as "go" asks for it: the book, the settings
// in force, the threads; then the search and its answer.
#pragma once

#include "board/move.h"
#include "search/go_limits.h"
#include "search/search_position.h"
#include "search/search_reporter.h"
#include "search/search_settings.h"

namespace vek {

// Searches the root position among the listed moves (ended by MOVE_NONE;
// empty means all) with the settings, and answers with its best move; all
// it has to say goes to the reporter. True when the command loop is to go on
// reading, false after "quit" or the end of input.
bool startSearch(SearchPosition& root, const GoLimits& limits, const Move* searchMoves,
                 const SearchSettings& settings, SearchReporter& reporter);

// Answers a move found without searching (a book move, "win"): a pondering
// or infinite "go" first waits for its "stop" or "ponderhit". False after
// "quit" or the end of input.
bool answerWithoutSearch(Move move, const GoLimits& limits, SearchReporter& reporter);

}  // namespace vek
