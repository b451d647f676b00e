// The board as text for people: the FEN-like line of the search log and
// the "d" display.
#pragma once

#include <string>

#include "search/search_position.h"

namespace vek {

// The board field of the position's SFEN, each rank ended by "/", then
// " b " or " w ". No hands, no move number.
std::string positionToFenText(const SearchPosition& position);

// The position text, a rule, the FEN-like text and the position key, on
// standard output.
void displayPosition(const SearchPosition& position);

}  // namespace vek
