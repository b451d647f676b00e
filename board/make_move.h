// Move execution on a board state, keeping every derived field exact without
// a rebuild. There is no undo: callers copy the state first (copy-make).
// Only legal, well-formed moves may be given; nothing is checked.
#pragma once

#include "board/board_state.h"
#include "board/move.h"

namespace vek {

// Applies the move and hands the turn to the opponent.
void makeMove(BoardState& state, Move move);

// As makeMove, and a pass (a word whose low 16 bits are zero) only hands
// over the turn.
void makeMoveOrPass(BoardState& state, Move move);

// The three kinds of move, without the change of turn.
void applyNonCaptureMove(BoardState& state, Side side, int from, int to, bool promote);
void applyDropMove(BoardState& state, Side side, int to, Ptype ptype);
void applyCaptureMove(BoardState& state, Side side, int from, int to, Piece captured, bool promote);

// Forgets what the previous move changed.
void clearChangeSets(BoardState& state);

}  // namespace vek
