// King-relative and formation features: pieces scored by where they stand
// against the kings, pinned defended pieces, attacked pieces and their
// attackers, silver and gold formations and lance targets; and the counts of
// golds and silvers round each king.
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

// The side's golds, silvers and promoted silvers by their ring round its
// king, into eval.kingGuardCounts[-side].
void countKingGuards(OpenMidEndingEval& eval, Side side, const BoardState& state);
// After a move by M: the captured and the moved guards, both sides recounted
// after a king move.
template <Side M>
void updateKingGuardCounts(OpenMidEndingEval& eval, const BoardState& state, Move move);

// S's defended line blockers by kind, line, distance and pawn or lance threat; not negated for WHITE.
template <Side S>
StageValues pinnedDefendedPieceValue(const BoardState& state);

// Every piece but the kings against K's king by kind, place and defence (subtracted for WHITE's king).
template <Side K>
StageValues pieceKingValue(const BoardState& state);
template <Side M, Side K>
StageValues updatePieceKingValue(const BoardState& state, Move move, StageValues old);

// Unpromoted silvers with both diagonal retreats shut or a pawn threat in front.
StageValues silverFormationValue(const BoardState& state);
// Golds with the retreat or both sides shut, or open to a knight attack.
StageValues goldFormationValue(const BoardState& state);

// Attacked pieces of either side against K's king by position and defence.
template <Side K>
StageValuesPair attackedPieceValue(const BoardState& state);
template <Side M, Side K>
StageValuesPair updateAttackedPieceAfterMove(const BoardState& state, Move move, StageValuesPair old);
// Every attacked piece by its kind, the kind of each attacker and its defence.
StageValuesPair attackerPairValue(const BoardState& state);

// Unpromoted lances by what their forward ray ends on, relative to both kings.
StageValues lanceTargetValue(const BoardState& state);

}  // namespace vek
