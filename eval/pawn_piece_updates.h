// Updates after a move of the pawn, piece-table and piece-count features:
// each changes the cached value by exactly what the move changes. The piece
// ranks and the piece counts with the kind mask are kept; the pawn and file
// features are not scored yet, so their updates keep the (zero) value, and
// the count entries (20 to 22) stay zero.
#pragma once

#include <cstdint>

#include "board/board_state.h"
#include "board/move.h"
#include "eval/stage_values.h"

namespace vek {

template <Side M>
void updatePawnBlockedValue(const BoardState& state, Move move, StageValues& entry);

// result = old plus the move's change.
template <Side M>
StageValues& updatePieceRankValue(StageValues& result, const BoardState& state, Move move, const StageValues& old);
template <Side M>
StageValues& updatePieceFileValue(StageValues& result, const BoardState& state, Move move, const StageValues& old);
template <Side M>
StageValues& updatePawnFrontValue(StageValues& result, const BoardState& state, Move move, const StageValues& old);

template <Side M>
void updateOwnPawnFileValue(const BoardState& state, Move move, StageValues& entry);

// The counts, the two king views (entries 20, 21), the adjustments (entry 22)
// and the kind mask, all in place.
template <Side M>
void updatePieceCounts(const BoardState& state, Move move, int32_t pieceCounts[32], int32_t boardPieceCounts[32],
                       StageValues& blackKingView, StageValues& whiteKingView, StageValues& adjustments,
                       uint32_t& pieceKindMask);

}  // namespace vek
