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
#include "eval/weights.h"

namespace vek {

inline constexpr int32_t KING_VALUE = 12800;

// Weight tables, members of the evaluation's tables object: zero at start-up,
// written only while eval.bin is loaded (by its loaders and the set-ups
// below), read-only afterwards. fd is a file distance to the king, own 1 for a
// piece of the king's side, undefended 1 for a piece its own side does not
// reach; offsets are in the piece owner's frame (advance: ranks beyond the
// king, behind: ranks behind it).
struct KingRelativeTables {
    // Material by Ptype, from eval.bin's first block; the king's value is fixed.
    int32_t pieceValues[16];

    // 448 flag + 112 class + 7 ptype + distance - 1.
    StageValues pinnedPieceTable[896];
    // 4284 own + 2 (153 (ptype - 2) + 17 fd + advance + 8) + undefended; material in the own half.
    StageValues pieceKingTable[8568];
    // 32 (9 king's far-side rank + piece's far-side rank) + 16 own + ptype, both ranks for the king's side.
    StageValues pieceRankKingRankTable[2592];
    // By far-side rank of the silver (gold).
    StageValues silverRetreatTable[9];
    StageValues goldRetreatTable[9];
    // 9 (behind + 8) + fd, against the own king.
    StageValues silverPawnThreatTable[153];
    StageValues goldKnightThreatTable[153];
    // 0..4 by the file's distance to the nearer edge, then 5 + far-side rank.
    StageValues goldSideTable[14];
    // 4896 own + 2448 undefended + 153 ptype + 17 fd + behind + 8.
    StageValuesPair attackedPieceTable[9792];
    // 256 undefended + 16 attacked ptype + attacker ptype.
    StageValuesPair attackerPairTable[512];
    // 4896 (against the lance's own king) + 153 relKind + 17 fd + offset + 8,
    // relKind the ray end's ptype, + 16 for a piece of the lance's side; entry 153
    // alone stands for a ray ending at the edge.
    StageValues lanceTargetTable[9792];

    // Sources of the set-ups, filled by their eval.bin loaders.
    StageValues pinnedKindWeights[80];       // 16 row + ptype
    StageValues pinnedThreatWeights[48];     // 16 (row - 1) + ptype, rows 1..3
    StageValues pinnedDistanceWeights[560];  // 112 row + 7 ptype + distance - 1
    StageValues pieceKingWeights[4284];      // opponent king's half, then own king's half
    StageValues pieceKingLooseWeights[4284];
    StageValues pieceRankKingRankWeights[2592];
    StageValues silverRetreatWeights[9];
    StageValues silverPawnThreatWeights[153];
    StageValues goldRetreatWeights[9];
    StageValues goldSideWeights[14];
    StageValues goldKnightThreatWeights[153];
    StageValues attackedPieceBase[64];  // 16 block + ptype
};

inline constexpr uint32_t ATTACKED_PIECE_WEIGHT_COUNT = 78336;
inline constexpr uint32_t ATTACKER_PAIR_WEIGHT_COUNT = 4096;

// The set-ups overwrite every entry of their tables, so a second load
// rebuilds them. Each needs its sources loaded first.
void setUpPieceKingTables();
void copyGoldTables();
void setUpPinnedPieceTable();
void setUpAttackedPieceTable(const Weights& weights);
void setUpAttackerPairTable(const Weights& weights);

// The ring (1..3) of a square in the box of a king (at most 3 files and 2
// ranks away), or 0 outside it.
inline int kingGuardRing(int kingSquare, int square) {
    const int dx = std::abs(fileOf(square) - fileOf(kingSquare));
    const int dy = std::abs(rankOf(square) - rankOf(kingSquare));
    if (dx > 3 || dy > 2) return 0;
    return dx > dy ? dx : dy;
}

// The side's golds, silvers and promoted silvers on the board by their ring
// round its king, into eval.kingGuardCounts[-side].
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
// One piece's two terms added to (removed from) K's value, as pieceKingValue takes them.
template <Side K>
StageValues addPieceKingTerm(StageValues old, int kingSquare, Piece piece, bool defended);
template <Side K>
StageValues removePieceKingTerm(StageValues old, int kingSquare, Piece piece, bool defended);
// After a move by M: the moved and captured pieces and those whose defence changed.
template <Side M, Side K>
StageValues updatePieceKingValue(const BoardState& state, Move move, StageValues old);

// Unpromoted silvers with both diagonal retreats shut or a pawn threat in front.
StageValues silverFormationValue(const BoardState& state);
// Golds with the retreat or both sides shut, or open to a knight attack.
StageValues goldFormationValue(const BoardState& state);

// Attacked pieces of either side against K's king by position and defence.
template <Side K>
StageValuesPair attackedPieceValue(const BoardState& state);
// After a move by M: the pieces that became or ceased to be attacked, the
// moved one and those whose defence changed.
template <Side M, Side K>
StageValuesPair updateAttackedPieceAfterMove(const BoardState& state, Move move, StageValuesPair old);
// Every attacked piece by its kind, the kind of each attacker and its defence.
StageValuesPair attackerPairValue(const BoardState& state);

// Unpromoted lances by what their forward ray ends on, relative to both kings.
StageValues lanceTargetValue(const BoardState& state);

}  // namespace vek
