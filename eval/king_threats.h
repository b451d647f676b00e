// King-threat features: knight forks and checks, king exposure, exposed and
// discovered-attack pieces, promoted minor pieces near the opponent's king,
// and two formations that feed the stage-independent king-attack value.
#pragma once

#include <cstdint>

#include "board/board_state.h"
#include "board/move.h"
#include "eval/stage_values.h"
#include "eval/weights.h"

namespace vek {

// The knight-fork weights by 256 * h + 16 * (kind of one partner) + (kind of
// the other), h 0 while the forking side has a knight in hand, else 1;
// symmetric in the two kinds. Zero until eval.bin is loaded.
extern StageValuesPair knightForkTable[512];
// From its eval.bin block of 4,096 weights (the pairs with the first kind
// above the second are ignored).
void setUpKnightForkTable(const Weights& weights);

// A set whose upper word has every bit set has not been computed.
inline constexpr SquareSet NOT_COMPUTED_SQUARE_SET{0, ~uint64_t(0)};

// Empty squares from which a knight would attack two main opponent pieces;
// fills the two fork-square sets ([0] against WHITE, [1] against BLACK).
StageValuesPair knightForkValue(const BoardState& state, SquareSet sets[2]);
// After a move by M, bringing the two sets up to date.
template <Side M>
StageValuesPair updateKnightForkValue(const BoardState& state, Move move, SquareSet sets[2]);

// Knight checks an opponent knight could give from an undefended square.
StageValues knightCheckValue(const BoardState& state);

// 1 when the neighbourhood of S's king is under pressure, else 0.
template <Side S>
int kingExposedFlag(const BoardState& state);

// S's attacked, undefended pieces on an open line to its king under an opponent rook or bishop.
template <Side S>
StageValues exposedPieceValue(const BoardState& state);

// Opponent pieces between K's king and an opponent long piece, by kind and
// geometry; both forms add, the evaluation keeps BLACK's minus WHITE's.
template <Side K>
StageValues discoveredAttackValue(const BoardState& state);

// S's promoted minor pieces (of promotedSet) by file distance to the opponent king and both kings' ranks.
template <Side S>
StageValues promotedPieceValue(const BoardState& state, PieceSet promotedSet);
// Both forms over the promoted pieces other than horses and dragons.
StageValues promotedMinorPiecesValue(const BoardState& state);
StageValues updatePromotedPieceValue(const BoardState& state, Move move, StageValues old);

// An opening formation of kings, rooks, opponent silvers and bishops.
int32_t campFormationValue(const BoardState& state);
// S's king advanced to the middle ranks, by the pieces in front of it.
template <Side S>
int32_t advancedKingValue(const BoardState& state);

}  // namespace vek
