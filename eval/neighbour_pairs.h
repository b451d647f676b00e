// Neighbour-pair and king-plus-two-pieces features: stage-independent sums
// over pieces standing next to each other, and over pairs of a side's pieces
// in its own camp with its king. Not scored yet: both give zero (or keep the
// value they are given); the index tables exist and are cleared at start-up.
#pragma once

#include <cstdint>

#include "board/board_state.h"
#include "board/move.h"
#include "eval/weights.h"

namespace vek {

// [file or rank of the row piece][slot][row kind index][column kind index],
// kind index = PtypeO + 16; signed numbers of neighbour-pair weights.
using NeighbourPairCoordinateIndex = int16_t[10][12][32][32];

extern NeighbourPairCoordinateIndex neighbourPairFileIndex;
extern NeighbourPairCoordinateIndex neighbourPairRankIndex;

// Zero fill; returns the table.
NeighbourPairCoordinateIndex& clearNeighbourPairIndexTable(NeighbourPairCoordinateIndex& table);

// One piece's terms with all its neighbours (0 for a piece in hand); every
// pair is counted once from each side.
int neighbourPairPieceValue(const BoardState& state, Piece piece, const Weights& weights);
int updateNeighbourPairValue(const BoardState& state, Move move, int oldValue);

// S's sum (negated for WHITE).
template <Side S>
int kingTwoPieceValue(const BoardState& state);
// Both sides' values after a move by M, in place.
template <Side M>
void updateKingTwoPieceValues(const BoardState& state, Move move, int32_t* values);

}  // namespace vek
