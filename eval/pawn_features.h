// Pawn, knight and file features: single pieces and the squares directly in
// front of them. A BLACK piece's terms add, a WHITE piece's subtract.
#pragma once

#include "board/board_state.h"
#include "board/move.h"
#include "eval/stage_values.h"

namespace vek {

// Weight tables, members of the evaluation's tables object, filled straight
// from their eval.bin blocks. r is the piece's far-side rank, e the edge
// distance class of its file.
struct PawnFeatureTables {
    StageValues pawnBlockedTable[9];    // r of the pawn
    StageValues knightBlockedTable[9];  // r of the knight
    StageValues pieceFileTable[80];     // 5 ptype + e
    // 32 (p1 + 16) + p2 + 16: the PtypeO of the two cells in front of the pawn,
    // in the pawn owner's view (0 empty, -15 off the board).
    StageValues pawnFrontTable[1024];
    StageValues pawnFrontRankTable[9216];    // 1024 r + the pawnFrontTable index
    StageValues knightPawnThreatTable[9];    // r of the knight
    StageValues knightFrontPieceTable[144];  // 9 ptype of the opponent piece in front + r of the knight
    // 10 (9 ptype + r) + pawn class: 0 without an own pawn on the file, else 1 + r of that pawn.
    StageValues ownPawnFileTable[1440];
};

// Unpromoted pawns with an own piece directly in front.
StageValues pawnBlockedValue(const BoardState& state);
template <Side M>
StageValues updatePawnBlockedValue(const BoardState& state, Move move, StageValues old);

// Unpromoted knights whose two jump squares hold own pieces or lie off the board.
StageValues knightBlockedValue(const BoardState& state);

// Every piece on the board by its kind and its file's distance from the edge.
StageValues pieceFileValue(const BoardState& state);
template <Side M>
StageValues updatePieceFileValue(const BoardState& state, Move move, StageValues old);

// Unpromoted pawns by what stands on the two squares in front, overall and by rank.
StageValues pawnFrontValue(const BoardState& state);
template <Side M>
StageValues updatePawnFrontValue(const BoardState& state, Move move, StageValues old);

// Unpromoted knights a pawn can attack, or facing an opponent piece while it holds a pawn.
StageValues knightPawnThreatValue(const BoardState& state);

// Every piece but the unpromoted pawns by kind, rank and its side's pawn on its file.
StageValues ownPawnFileValue(const BoardState& state);
template <Side M>
StageValues updateOwnPawnFileValue(const BoardState& state, Move move, StageValues old);

}  // namespace vek
