// Major-piece features: rooks and bishops, promoted or not, against the kings
// and each other. Not scored yet: every operation gives zero.
#pragma once

#include "board/board_state.h"
#include "eval/stage_values.h"

namespace vek {

StageValues rookFileValue(const BoardState& state);
StageValues rookTargetValue(const BoardState& state);
StageValues bishopFrontValue(const BoardState& state);
StageValues bishopKingDiagonalValue(const BoardState& state);
StageValues bishopsFacingValue(const BoardState& state);
StageValues rookPairRankValue(const BoardState& state);
StageValues rooksFacingValue(const BoardState& state);
StageValues rookSilverKnightValue(const BoardState& state);
StageValues bishopSilverKnightValue(const BoardState& state);
StageValues rookReachValue(const BoardState& state);
StageValues bishopReachValue(const BoardState& state);

// One unpromoted rook's fork-square term, added (BLACK) or subtracted (WHITE).
void rookBishopForkValue(Side side, const BoardState& state, Piece rook, StageValues& accumulator);

// Every rook-and-bishop pair placed relative to K's king; not negated for WHITE.
template <Side K>
StageValues kingRookBishopValue(const BoardState& state);

}  // namespace vek
