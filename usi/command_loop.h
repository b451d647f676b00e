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

// What the input loop does after a line.
enum class CommandResult {
    READ_NEXT,
    QUIT,           // "quit", or the end of input seen during a search
    SET_UP_FAILED,  // "isready" could not load the data: the program ends with a failure status
};

// The next line to answer, a held one first; false at the end of input or
// on a read failure.
bool nextCommandLine(std::string& line);

// Answers one line of input.
CommandResult handleUsiCommand(const std::string& line);

// The game position, set to the start position on first use.
SearchPosition& rootPosition();

// Moves "ignore_moves" took out of the next search.
std::vector<Move>& ignoredRootMoves();

// Resets the position and sets it from SFEN fields (without the word
// "sfen") and the moves after them, which are played as the game's history.
// On a refused text it throws and the position keeps what it held.
void setPositionFromSfen(SearchPosition& position, std::string_view text);

}  // namespace vek
