// King-area and king-reach features: what occupies and controls the squares
// round each king, how far its lines run, who reaches its area and how many
// golds and silvers guard it. Every BLACK form adds, every WHITE form
// subtracts. Not scored yet: every operation gives zero or keeps its entries.
#pragma once

#include <cstdint>

#include "board/board_state.h"
#include "board/move.h"
#include "eval/evaluation.h"
#include "eval/stage_values.h"

namespace vek {

// Writes S's king-area entry (2 for BLACK, 3 for WHITE).
template <Side S>
void kingAreaEffectValue(const BoardState& state, StageValues& entry);
// Recomputes entries 2 and 3 where the move touched that king's area.
void updateKingAreaEffectValue(const BoardState& state, OpenMidEndingEval& eval);

template <Side S>
void kingAdjacentPairValue(const BoardState& state, StageValues& accumulator);
StageValues updateKingAdjacentPairValue(const BoardState& state, Move move, StageValues oldValue);

template <Side S>
StageValues kingReachValue(const BoardState& state);
template <Side S>
StageValues kingMobilityValue(const BoardState& state);

// area: the pieces reaching the opponent's king area.
template <Side S>
StageValues kingAttackersValue(const BoardState& state, PieceSet area);
template <Side S>
StageValues kingAreaBalanceValue(const BoardState& state, PieceSet area);

// counts: S's guard counts by ring.
template <Side S>
StageValues kingGuardValue(const BoardState& state, const int32_t counts[3]);

}  // namespace vek
