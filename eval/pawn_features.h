// Pawn, knight and file features: single pieces and the squares directly in
// front of them. A BLACK piece's terms add, a WHITE piece's subtract.
#pragma once

#include "board/board_state.h"
#include "board/move.h"
#include "eval/stage_values.h"

namespace vek {

// Unpromoted pawns with an own piece directly in front.
StageValues pawnBlockedValue(const BoardState& state);
template <Side M>
StageValues updatePawnBlockedValue(const BoardState& state, Move move, StageValues old);

// Unpromoted knights whose two jump squares hold own pieces or lie off the board.
StageValues knightBlockedValue(const BoardState& state);

// Every piece on the board by its kind and its file's distance from the edge.
StageValues pieceFileValue(const BoardState& state);
template <Side M>
StageValues updatePieceFileValue(const BoardState& state, Move move, StageValues old);

// Unpromoted pawns by what stands on the two squares in front, overall and by rank.
StageValues pawnFrontValue(const BoardState& state);
template <Side M>
StageValues updatePawnFrontValue(const BoardState& state, Move move, StageValues old);

// Unpromoted knights a pawn can attack, or facing an opponent piece while it holds a pawn.
StageValues knightPawnThreatValue(const BoardState& state);

// Every piece but the unpromoted pawns by kind, rank and its side's pawn on its file.
StageValues ownPawnFileValue(const BoardState& state);
template <Side M>
StageValues updateOwnPawnFileValue(const BoardState& state, Move move, StageValues old);

}  // namespace vek
