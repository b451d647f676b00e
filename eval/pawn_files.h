// Pawn files around the kings: every file without a side's pawn against each
// king, and every file by which sides have a pawn on it and its distance from
// each king.
#pragma once

#include "board/board_state.h"
#include "board/move.h"
#include "eval/stage_values.h"

namespace vek {

// The weight tables, members of the evaluation's tables object. Indices: hp 1
// when the scored side holds a pawn in hand; own 1 for that side's own king, 0
// for the opponent's; files (file') and ranks (r, far-side) in the king
// owner's frame; j = |dx|, the file offset; e the edge distance class of the
// king's file; m' the file index folded with the king's half.
struct PawnFileTables {
    // 162 hp + 81 own + 9 (file' of the king - 1) + file' of the file - 1.
    StageValues pawnlessFileKingTable[324];
    // 306 hp + 153 own + 17 r of the king + file' of the file - file' of the king + 8.
    StageValues pawnlessFileKingRankTable[612];
    // 9 shape + |file - king file|; shape 0 both sides have a pawn on the file,
    // 1 only the king's side, 2 only the opponent, 3 neither.
    StageValues pawnFileShapeTable[36];
    StageValues oneSidedPawnFileTable[9];  // file - 1; files i and 10 - i alike
    // The parts the two pawnless-file tables are summed from, for the update.
    StageValues pawnlessFileOppKingRankTable[81];  // 9 j + r
    StageValues pawnlessFileOwnKingRankTable[81];  // 9 j + r
    StageValues pawnlessFileKingFileTable[90];     // 45 own + 5 m' + e
    StageValues pawnlessFileHandRankTable[162];    // 81 own + 9 j + r
    StageValues pawnlessFileHandFileTable[90];     // 45 own + 5 m' + e

    // Their sources, filled by the eval.bin loaders.
    StageValues pawnlessFileRankWeights[162];         // 81 own + 9 j + r
    StageValues pawnlessFileDistanceWeights[18];      // 9 (1 - own) + j
    StageValues pawnlessFileFileWeights[90];          // 45 own + 5 m' + e
    StageValues pawnlessFileHandFileWeights[90];      // 45 own + 5 m' + e
    StageValues pawnlessFileHandRankWeights[162];     // 81 own + 9 j + r
    StageValues pawnlessFileHandDistanceWeights[18];  // 9 own + j
    StageValues pawnFileEdgeWeights[10];              // two runs of five by edge distance class
    StageValues pawnFileShapeWeights[36];
};

// Builds every table above from the sources; run after they are loaded.
void setUpPawnFileTables();

StageValues pawnFileValue(const BoardState& state);
template <Side M>
StageValues updatePawnFileValue(const BoardState& state, Move move, StageValues old);

// One side's pawnless-file terms of one file against both kings, from the
// parts: without and with a pawn in hand (the latter adds to the former).
StageValues pawnlessFileTerm(int a, int b, int c, int d);
StageValues pawnlessFileHandTerm(int a, int b, int c, int d);

}  // namespace vek
