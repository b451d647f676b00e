// Iterative deepening: the root candidates, one more ply per iteration with
// an aspiration window, the info lines of each iteration, and the rules that
// end the search before its limits: a mate seen twice, a move that stays
// best, an unstable best move that earns more time, the clock.
#pragma once

#include "board/move.h"
#include "search/search_position.h"

namespace vek {

// The options of the search in force, read by the search start.
struct SearchSettings {
    int multiPvOption = 1;  // "MultiPV": the PV lines printed
    bool skillEnabled = false;
    int skillLevel = 20;  // "Skill Level"; below 20 the move is chosen among several lines
};

extern SearchSettings searchSettings;

// Reads "MultiPV" and "Skill Level", and sets the lines searched.
void readSearchSettings();

// Searches the position (its evaluation stack is this search's only while
// it runs) among the moves of the list (ended by MOVE_NONE; empty, or no
// legal move among them, means every legal move). Returns the move to play
// and its ponder move; MOVE_NONE when there is no legal move.
Move deepenIteratively(SearchPosition& pos, const Move* searchMoves, Move& ponderMove);

}  // namespace vek
