// King escape feature: which neighbour squares each king could step to, by
// the side that is shut, the king's rank and file, and a corner king's empty
// neighbours. BLACK's king adds, WHITE's subtracts.
#pragma once

#include "board/board_state.h"
#include "eval/feature_squares.h"
#include "eval/stage_values.h"

namespace vek {

inline constexpr int KING_ESCAPE_TABLE_SIZE = 720;

// The weight tables, members of the evaluation's tables object.
struct KingEscapeTables {
    // The tables the feature reads: by escape shape (f, e, d), king side, far-side
    // rank and edge distance of the file; a king shut on both sides by rank and
    // edge distance; a corner king by its empty neighbours.
    StageValues kingEscapeTable[KING_ESCAPE_TABLE_SIZE];
    StageValues kingNoSideEscapeTable[45];
    StageValues kingCornerTable[32];

    // The weights they are built from.
    StageValues kingEscapeWeights[KING_ESCAPE_TABLE_SIZE];
    StageValues kingEscapeShapeWeights[80];  // [d + 2e + 4f][side][edge distance]
    StageValues kingEscapeSideWeights[100];  // [block][edge distance], then [block][edge distance][rank]
    StageValues kingNoSideEscapeFileWeights[5];
    StageValues kingNoSideEscapeWeights[45];
    StageValues kingCornerWeights[4];  // 1 a side, 2 the front, 3 a front diagonal neighbour empty
};

// The escape-table index of S's king on the square. Side flag 0 names the
// right side of the king in its owner's view; the flag is turned so that 0
// names the side facing the nearer board edge.
constexpr int kingEscapeIndex(Side side, int king, int sideFlag, int d, int e, int f) {
    const int file = fileOf(king);
    const bool leftHalf = side == BLACK ? file >= 6 : file <= 4;
    const int c = leftHalf ? 1 - sideFlag : sideFlag;
    return 360 * f + 180 * e + 90 * d + 45 * c + 5 * farSideRank(side, king) + edgeDistanceClass(file);
}

template <Side S>
StageValues kingEscapeValue(const BoardState& state);
// Recomputed only when the move touched the neighbourhood of S's king.
template <Side S>
StageValues updateKingEscapeValue(const BoardState& state, StageValues old);

// Builds the three tables from their weights.
void setUpKingEscapeTables();

}  // namespace vek
