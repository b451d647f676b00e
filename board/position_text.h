// USI position text (SFEN with an optional move list), read into a board
// state and written back. The written form is also the opening book's key.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_state.h"
#include "board/move.h"
#include "board/parse_error.h"

namespace vek {

inline constexpr std::string_view startPositionSfen =
    "lnsgkgsnl/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL b - 1";

// Fills the plain position from the board field of an SFEN text (BLACK to
// move, hands empty). Throws usi::ParseError or PlacementError.
void parseUsiBoard(std::string_view board, SimpleState& state);

// Reads "[position] sfen <board> <side> <hand> [<number>] [moves ...]" or
// "startpos [moves ...]" into the state (the position before the moves) and
// the move list. The text is read into a scratch state first, so on any
// error the state is left as it was. Besides the notation's own errors, a
// position needs one king of each side on the board and the side not to move
// out of check, and every listed move must be legal under the full rules or
// a pass of a side not in check.
void parseUsiPosition(std::string_view text, BoardState& state, std::vector<Move>& moves);

// As parseUsiPosition, then plays the moves: the state is the final position.
void readUsiPosition(std::string_view text, BoardState& state);

// "sfen ... 1", or "startpos" for the start position with BLACK to move.
std::string stateToUsiText(const SimpleState& state);

// "P", "+p" ...; empty for EMPTY and EDGE.
std::string ptypeOToUsiText(PtypeO ptypeO);

// Writes stateToUsiText without a line end.
std::ostream& operator<<(std::ostream& os, const SimpleState& state);

}  // namespace vek
