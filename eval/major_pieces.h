// Major-piece features: rooks and bishops, promoted or not, against the kings
// and each other.
#pragma once

#include "board/board_state.h"
#include "eval/stage_values.h"

namespace vek {

// Each rook by its rank, its own pawn on its file and its file distance to each king.
StageValues rookFileValue(const BoardState& state);
// Unpromoted rooks whose forward ray ends on a piece with a single defender.
StageValues rookTargetValue(const BoardState& state);
// Unpromoted bishops by what stands straight in front of them.
StageValues bishopFrontValue(const BoardState& state);
// Each bishop by the pieces between it and the opponent king on a diagonal.
StageValues bishopKingDiagonalValue(const BoardState& state);
// The two bishops, or the two rooks, of different sides on one line with one piece between.
StageValues bishopsFacingValue(const BoardState& state);
StageValues rooksFacingValue(const BoardState& state);
// The ranks, owners and promotion of both rooks together, hands included.
StageValues rookPairRankValue(const BoardState& state);
// A rook, or a bishop, with an unpromoted silver and knight of its side.
StageValues rookSilverKnightValue(const BoardState& state);
StageValues bishopSilverKnightValue(const BoardState& state);
// Each rook, or bishop, by its square against both kings and its four ray ends.
StageValues rookReachValue(const BoardState& state);
StageValues bishopReachValue(const BoardState& state);

// An undefended rook of S on its back two ranks that the opponent could fork with an own bishop.
template <Side S>
StageValues rookBishopForkValue(const BoardState& state, Piece rook);
// The sum over every unpromoted rook on the board, BLACK's first.
StageValues rookBishopForkTotal(const BoardState& state);

// Every rook-and-bishop pair placed relative to K's king; not negated for WHITE.
template <Side K>
StageValues kingRookBishopValue(const BoardState& state);

}  // namespace vek
