// Hand and mobility features: the pieces each side holds, and how far the
// rooks, bishops and lances can move.
#pragma once

#include <cstdint>

#include "board/board_state.h"
#include "board/move.h"
#include "eval/stage_values.h"
#include "eval/weights.h"

namespace vek {

inline constexpr int HAND_COMBINATION_COUNT = 5625;
inline constexpr int HAND_KING_RANK_TABLE_SIZE = 9 * 133;

// Weight tables, members of the evaluation's tables object: zero at start-up,
// written only while eval.bin is loaded (by its loaders and the set-ups
// below), read-only afterwards.
struct HandMobilityTables {
    // By a hand's combination index 1875 bishops + 625 rooks + 125 golds +
    // 25 silvers + 5 knights + lances: the sum of the weights of every non-empty
    // part of the hand (entry 0 the weight of the empty hand); the second table
    // applies while the opponent's king is exposed.
    StageValues handCombinationTable[HAND_COMBINATION_COUNT];
    StageValues handCombinationExposedTable[HAND_COMBINATION_COUNT];
    // By hand slot: piece number - 18 of the i-th piece of a non-pawn kind in hand.
    // One eval.bin block, off move first.
    StageValues handPieceOnMoveTable[22];
    StageValues handPieceOffMoveTable[22];
    // 133 (owner's rank of the king - 1) + 19 (position in HAND_PTYPE_ORDER) +
    // count, against the opponent's and the own king; built from the steps below.
    StageValues handKingRankOppTable[HAND_KING_RANK_TABLE_SIZE];
    StageValues handKingRankOwnTable[HAND_KING_RANK_TABLE_SIZE];
    // 40 (owner's rank of the king - 1) + piece number: the change that piece
    // brings, kept for the incremental update.
    StageValues handKingRankOppSteps[360];
    StageValues handKingRankOwnSteps[360];
    // WHITE's kinds held + 128 BLACK's (bit 0 pawn .. bit 6 rook); antisymmetric as loaded.
    StageValues handKindsTable[128 * 128];
    // 9 p + vertical count; 18 + 9 p + horizontal count (p: promoted).
    StageValues rookMobilityTable[36];
    // 17 p + vertical + horizontal.
    StageValues rookMobilityTotalTable[34];
    // 20 count + 10 vertical + 5 p + folded file - 1 ("vertical" 1 for the
    // vertical count, 0 for the horizontal one).
    StageValues rookMobilityFileTable[180];
    // 36 count + 18 vertical + 9 p + owner's rank - 1.
    StageValues rookMobilityRankTable[324];
    // 90 count + 45 vertical + 9 (folded file - 1) + folded own king file - 1; unpromoted rooks.
    StageValues rookMobilityKingFileTable[810];
    // 17 |file distance to the own king| + vertical + horizontal; unpromoted rooks.
    StageValues rookMobilityKingDistanceTable[153];
    // 9 p + one diagonal's count; 18 p + both counts.
    StageValues bishopMobilityDiagonalTable[18];
    StageValues bishopMobilityTotalTable[36];
    // By the forward count of an unpromoted lance.
    StageValues lanceMobilityTable[9];
};

// Eval.bin block sizes of the set-ups.
inline constexpr uint32_t HAND_COMBINATION_WEIGHT_COUNT = 4 * HAND_COMBINATION_COUNT;
inline constexpr uint32_t HAND_KING_RANK_WEIGHT_COUNT = 4 * 720;
inline constexpr uint32_t ROOK_MOBILITY_WEIGHT_COUNT = 36;

// One of the two combination tables from its block (one block each); every
// entry is overwritten.
void setUpHandCombinationTable(const Weights& weights, StageValues (&table)[HAND_COMBINATION_COUNT]);
// The king-rank steps and the two tables of their running sums by count.
void setUpHandKingRankTables(const Weights& weights);
// One stage's component of every rookMobilityTable entry from that stage's 36
// weights: unpromoted vertical, unpromoted horizontal, promoted vertical,
// promoted horizontal.
void setUpRookMobilityTable(const Weights& weights, int stage);

// The non-pawn pieces each side holds, also while the opponent's king is exposed (kingSafetyBytes).
StageValues handCombinationValue(const BoardState& state, const uint8_t kingSafetyBytes[2]);

// The first, second, ... piece in hand of each non-pawn kind: first with BLACK
// to move, second with WHITE to move.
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
