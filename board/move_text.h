// Square and move text: the coordinate notation (psn) and USI's move words.
#pragma once

#include <string>
#include <string_view>

#include "board/move.h"
#include "board/parse_error.h"
#include "board/simple_state.h"

namespace vek {

namespace psn {
// "7g": file digit and rank letter. Throws psn::ParseError.
Square strToSquare(std::string_view text);
// "7g7f", "2b3c+", "P*5e", read against the state for the kinds involved.
// Ownership and reach are left to the rule checks. Throws psn::ParseError.
Move strToMove(std::string_view text, const SimpleState& state);
}  // namespace psn

namespace usi {
// As psn::strToMove, plus "win", "pass"/"0000" and "resign"; every failure
// becomes a usi::ParseError naming the text.
Move strToMove(std::string_view text, const SimpleState& state);
// Piece letter, upper case BLACK, lower case WHITE. Throws usi::ParseError.
PtypeO charToPtypeO(char c);
}  // namespace usi

// The square as a file digit and a rank letter.
std::string squareToUsi(int square);
// Move text of an ordinary move or drop; special moves are the caller's.
std::string moveToUsi(Move move);
// The protocol's text of any move word: "win", "pass" for a word whose low
// 16 bits are zero, "resign" for any other word whose low byte is zero.
std::string protocolMoveText(Move move);

}  // namespace vek
