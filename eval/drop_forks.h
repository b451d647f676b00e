// Drop fork feature: a bishop or rook in hand that one drop would aim at two
// loose opponent pieces, by the piece in hand and the kinds of the targets.
#pragma once

#include "board/board_state.h"
#include "eval/stage_values.h"
#include "eval/weights.h"

namespace vek {

inline constexpr int DROP_FORK_TABLE_SIZE = 512;

// Its table, a member of the evaluation's tables object.
struct DropForkTables {
    // Pair 256 * h + 16 * t1 + t2 for a bishop (h 0) or rook (h 1) in hand and
    // the targets' kinds; symmetric in t1 and t2. The first value applies with the
    // dropping side to move, the second with the targets' owner to move, both
    // from the targets' owner's view.
    StageValuesPair dropForkTable[DROP_FORK_TABLE_SIZE];
};

// Fills the table from 4096 weights stored stage by stage.
void setUpDropForkTable(const Weights& weights);

// Whether a bishop (rook) dropped on an empty square that T does not control
// would attack both squares, with nothing in between.
template <Side T>
bool bishopCanFork(const BoardState& state, int s1, int s2);
template <Side T>
bool rookCanFork(const BoardState& state, int s1, int s2);

// The pair for the targets of T (a set of T's pieces) against the opponent's hand.
template <Side T>
StageValuesPair dropForkTargetsValue(const BoardState& state, PieceSet targets);

// Both sides: T's pieces that nobody reaches, other than pawns, and T's king.
StageValuesPair dropForkValue(const BoardState& state);

}  // namespace vek
