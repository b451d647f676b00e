// King-relative and formation features: pieces scored by where they stand
// against the kings, pinned defended pieces, attacked pieces and their
// attackers, silver and gold formations and lance targets; and the guard
// counts round each king. Only the guard counts exist yet: every feature
// gives zero or keeps the values it is given.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "board/board_state.h"
#include "board/move.h"
#include "eval/evaluation.h"
#include "eval/stage_values.h"

namespace vek {

// The ring (1..3) of a square in the box of a king (at most 3 files and 2
// ranks away), or 0 outside it.
inline int kingGuardRing(int kingSquare, int square) {
    const int dx = std::abs(fileOf(square) - fileOf(kingSquare));
    const int dy = std::abs(rankOf(square) - rankOf(kingSquare));
    if (dx > 3 || dy > 2) return 0;
    return dx > dy ? dx : dy;
}

// S's golds, silvers and promoted silvers by their ring round S's king,
// into eval.kingGuardCounts[-side].
void countKingGuards(OpenMidEndingEval& eval, Side side, const BoardState& state);

// S's own sum, not negated for WHITE.
template <Side S>
StageValues pinnedDefendedPieceValue(const BoardState& state);

// Every piece but the kings against S's king, into accumulator[-side].
void pieceKingValue(Side side, const BoardState& state, StageValues accumulator[2]);

StageValues silverFormationValue(const BoardState& state);
StageValues goldFormationValue(const BoardState& state);

// Attacked pieces against S's king, added into the pair.
void attackedPieceValue(Side side, const BoardState& state, StageValuesPair& accumulator);
void updateAttackedPieceAfterMove(Side mover, const BoardState& state, Move move, StageValuesPair accumulators[2]);
// Overwrites the pair.
void attackerPairValue(const BoardState& state, StageValuesPair& pair);

StageValues lanceTargetValue(const BoardState& state);

}  // namespace vek
