// The USI command handler between searches: the game position it keeps, the
// dispatch of each input line, and the commands that set up or inspect
// positions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "board/move.h"
#include "search/search_position.h"

namespace vek {

// Answers one line of input; false ends the program's input loop.
bool handleUsiCommand(const std::string& line);

// The game position, set to the start position on first use.
SearchPosition& rootPosition();

// Moves "ignore_moves" took out of the next search.
std::vector<Move>& ignoredRootMoves();

// Resets the position and sets it from SFEN fields (without the word
// "sfen") and the moves after them, which are played as the game's history.
// On a refused text it throws and the position keeps what it held.
void setPositionFromSfen(SearchPosition& position, std::string_view text);

}  // namespace vek
