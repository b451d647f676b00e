// King-threat features: knight forks and checks, king exposure, exposed and
// discovered-attack pieces, promoted minor pieces near the opponent's king,
// and two formations that feed the stage-independent king-attack value. Not
// scored yet: every operation gives zero (the fork sets are left not
// computed) or keeps the value it is given.
#pragma once

#include <cstdint>

#include "board/board_state.h"
#include "board/move.h"
#include "eval/stage_values.h"

namespace vek {

// Fills the two fork-square sets ([0] against WHITE, [1] against BLACK).
StageValuesPair knightForkValue(const BoardState& state, SquareSet sets[2]);

StageValues knightCheckValue(const BoardState& state);

// 1 when S's king is under pressure round it, else 0.
template <Side S>
int kingExposedFlag(const BoardState& state);

template <Side S>
StageValues exposedPieceValue(const BoardState& state);

// Both forms add; the evaluation keeps BLACK's minus WHITE's.
template <Side K>
StageValues discoveredAttackValue(const BoardState& state);

// promotedSet: the promoted pieces other than horses and dragons.
template <Side S>
void promotedPieceValue(const BoardState& state, PieceSet promotedSet, StageValues& accumulator);
StageValues updatePromotedPieceValue(const BoardState& state, Move move, StageValues oldValue);

int32_t campFormationValue(const BoardState& state);
template <Side S>
int32_t advancedKingValue(const BoardState& state);

}  // namespace vek
