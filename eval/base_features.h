// The features that the evaluation object computes itself: pieces in hand,
// piece ranks, the non-pawn hand counts with their totals, the pawn shortage
// and the bishop-drop target; and the snapshots of the defended pieces.
#pragma once

#include <cstdint>

#include "board/board_state.h"
#include "board/move.h"
#include "eval/evaluation.h"
#include "eval/stage_values.h"

namespace vek {

// Their weight tables, members of the evaluation's tables object.
struct BaseFeatureTables {
    // By piece number: FIRST_PIECE_NUMBER[kind] + i is the value of holding an
    // (i+1)-th piece of that kind (material included).
    StageValues handCountValues[40];
    // By a side's number of pieces in hand other than pawns.
    StageValues handNonPawnTotalValues[21];
    // 9 * kind + far-side rank.
    StageValues pieceRankValues[144];
    StageValues pawnShortageValue;
    // PtypeO + 16 of the piece on the square a bishop drop aims at (16 = empty).
    StageValues bishopDropTargetValues[32];
};

// Pieces in hand, one table for both sides.
StageValues handPieceValue(const BoardState& state);
template <Side M>
StageValues updateHandPieceValue(const BoardState& state, Move move, StageValues old);

// One piece's rank term with its sign; the sum over all pieces on the board.
StageValues pieceRankTerm(Side owner, int ptype, int square);
StageValues pieceRankValue(const BoardState& state);
template <Side M>
StageValues updatePieceRankValue(const BoardState& state, Move move, StageValues old);

// The side's rooks, bishops, golds, silvers, knights and lances in hand.
int32_t countHandNonPawns(const BoardState& state, Side side);
template <Side M>
void updateHandNonPawnCounts(OpenMidEndingEval& eval, Move move);

StageValues pawnShortageTerm(const BoardState& state, const int32_t pieceCounts[32]);
StageValues handNonPawnTotalTerm(const int32_t handNonPawnCount[2]);
StageValues bishopDropTerm(const BoardState& state);

void takeEffectedSnapshots(OpenMidEndingEval& eval, const BoardState& state);

}  // namespace vek
