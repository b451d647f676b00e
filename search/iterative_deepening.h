// Iterative deepening: the root candidates, one more ply per iteration with
// an aspiration window, the info lines of each iteration, and the rules that
// end the search before its limits: a mate seen twice, a move that stays
// best, an unstable best move that earns more time, the clock.
#pragma once

#include "board/move.h"
#include "search/search_position.h"
#include "search/search_settings.h"

namespace vek {

// Searches the position (its evaluation stack is this search's only while
// it runs) among the moves of the list (ended by MOVE_NONE; empty, or no
// legal move among them, means every legal move), with the lines and the
// skill level of the settings; reports to the active reporter. Returns the
// move to play and its ponder move; MOVE_NONE when there is no legal move.
Move deepenIteratively(SearchPosition& pos, const Move* searchMoves, const SearchSettings& settings, Move& ponderMove);

}  // namespace vek
