// Diagnostic printers of piece kinds, pieces and moves, used by the rule
// checks, the table dump and the evaluation's error reports.
#pragma once

#include <iosfwd>
#include <string>

#include "board/move.h"
#include "board/piece.h"
#include "board/types.h"

namespace vek {

// "Square(xy)" with file x and rank y, or "OFF" for square 0.
std::string squareText(int square);

std::ostream& operator<<(std::ostream& os, PtypeO ptypeO);
std::ostream& operator<<(std::ostream& os, Piece piece);
std::ostream& operator<<(std::ostream& os, Move move);

}  // namespace vek
