// Hand and mobility features: the pieces each side holds, and how far the
// rooks, bishops and lances can move.
#pragma once

#include <cstdint>

#include "board/board_state.h"
#include "board/move.h"
#include "eval/stage_values.h"

namespace vek {

// The non-pawn pieces each side holds, also while the opponent's king is exposed (kingSafetyBytes).
StageValues handCombinationValue(const BoardState& state, const uint8_t kingSafetyBytes[2]);

// The first, second, ... piece in hand of each non-pawn kind, on move and off move.
StageValuesPair handPieceOrderValue(const BoardState& state);
template <Side M>
StageValuesPair updateHandPieceOrderValue(const BoardState& state, Move move, StageValuesPair old);

// Each kind in hand by its count, against the ranks of both kings.
StageValues handKingRankValue(const BoardState& state);
template <Side M>
StageValues updateHandKingRankValue(const BoardState& state, Move move, StageValues old);

// Which kinds each side holds at all.
StageValues handKindsValue(const BoardState& state);

// The squares each rook can move to vertically and horizontally, by file, rank and own king.
StageValues rookMobilityValue(const BoardState& state);
// The squares each bishop can move to along each diagonal.
StageValues bishopMobilityValue(const BoardState& state);
// The squares each unpromoted lance can move to.
StageValues lanceMobilityValue(const BoardState& state);

}  // namespace vek
