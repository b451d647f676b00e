// King-area and king-reach features: what occupies and controls the squares
// round each king, how far its lines run, who reaches its area and how many
// golds and silvers guard it. Every BLACK form adds, every WHITE form
// subtracts.
#pragma once

#include <cstdint>

#include "board/board_state.h"
#include "board/move.h"
#include "eval/stage_values.h"

namespace vek {

// Each square of the 5 x 5 area round S's king by its occupant and the balance of effects on it.
template <Side S>
StageValues kingAreaEffectValue(const BoardState& state);
// Recomputed when the move touched S's king area.
template <Side S>
StageValues updateKingAreaEffectValue(const BoardState& state, StageValues old);

// The occupants of the four opposite pairs of neighbours of S's king.
template <Side S>
StageValues kingAdjacentPairValue(const BoardState& state);
// Both forms, recomputed when the move started or ended next to a king.
StageValues updateKingAdjacentPairValue(const BoardState& state, Move move, StageValues old);

// How far each of the eight lines from S's king runs, by the opponent's rook and bishop in hand.
template <Side S>
StageValues kingReachValue(const BoardState& state);
// The total of those eight lengths.
template <Side S>
StageValues kingMobilityValue(const BoardState& state);

// S's pieces reaching the opponent's king area (opponentArea), its knights, hand and other attacks.
template <Side S>
StageValues kingAttackersValue(const BoardState& state, PieceSet opponentArea);
// Attackers against defenders of the opponent's king area, hands included.
template <Side S>
StageValues kingAreaBalanceValue(const BoardState& state, PieceSet opponentArea);

// S's golds and silvers by ring round its king (counts: kingGuardCounts of S).
template <Side S>
StageValues kingGuardValue(const BoardState& state, const int32_t counts[3]);

}  // namespace vek
