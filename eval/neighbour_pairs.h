// Neighbour-pair and king-plus-two-pieces features: stage-independent sums
// over pieces standing next to each other, and over pairs of a side's pieces
// in its own camp with its king. The index tables are cleared at start-up.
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

// Every two pieces next to each other by their kinds, owners, placement, file
// and rank: half the sum of each piece's terms, as each pair counts from both.
int32_t neighbourPairValue(const BoardState& state);
// One piece's terms with all its neighbours (0 for a piece in hand).
int neighbourPairPieceValue(const BoardState& state, Piece piece, const Weights& weights);
int32_t updateNeighbourPairValue(const BoardState& state, Move move, int32_t old);

// Every two of S's unpromoted pieces on its own half while its king is in camp (negated for WHITE).
template <Side S>
int32_t kingTwoPieceValue(const BoardState& state);
// S's value after a move by M.
template <Side M, Side S>
int32_t updateKingTwoPieceValue(const BoardState& state, Move move, int32_t old);

}  // namespace vek
