// Whether a move word may be played, as far as the board shows without
// making it: the mover is there, the capture field matches, the piece reaches
// the destination, drops respect hand, pawn-file and last-rank rules, and the
// promotion flag is consistent. The reporting checks write their reason on
// the error stream.
#pragma once

#include "board/board_state.h"
#include "board/move.h"

namespace vek {

// The front end's test: with show set, the reason for a refusal is printed.
bool checkPlayerMove(const BoardState& state, Move move, bool show);
// Looks only at the word: drop ranks, promotion flag, reach shape.
bool checkMoveShape(Move move, bool show);
// The search's quiet test of a table or killer move.
bool isPlausibleMove(const BoardState& state, Move move);
// The reporting form of isPlausibleMove; always prints its reason.
bool checkMoveByRule(const BoardState& state, Move move);
bool checkMovePieces(const BoardState& state, Move move);
bool checkDropRule(const BoardState& state, Move move);

// Full rules: a plausible move of the side to move that does not leave the
// mover's king attacked and is not a mating pawn drop.
bool isLegalMove(const BoardState& state, Move move);

// A move the game may go on with: a legal move, or a pass of a side that is
// not in check.
bool isPlayableMove(const BoardState& state, Move move);

}  // namespace vek
