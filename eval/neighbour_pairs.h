// Neighbour-pair and king-plus-two-pieces features: stage-independent sums
// over pieces standing next to each other, and over pairs of a side's pieces
// in its own camp with its king.
#pragma once

#include <cstdint>

#include "board/board_state.h"
#include "board/move.h"
#include "eval/weights.h"

namespace vek {

// The twelve squares paired with a piece, as square differences: the eight
// around it and the four knight-like squares two ranks away. Slot k and slot
// k + 6 are opposite.
inline constexpr int NEIGHBOUR_SLOT_COUNT = 12;
inline constexpr int NEIGHBOUR_OFFSETS[NEIGHBOUR_SLOT_COUNT] = {14, 15, 16, 17, 18, 1, -14, -15, -16, -17, -18, -1};

constexpr int oppositeSlot(int k) { return k < 6 ? k + 6 : k - 6; }

// Signed numbers n of neighbour-pair weights w (+w[n], or -w[-n] for n < 0,
// 0 for no term), for a row piece of kind index a (PtypeO + 16) in slot k of
// a column piece of kind index b. Either piece of a pair gets the same number.
using NeighbourPairIndex = int16_t[NEIGHBOUR_SLOT_COUNT][32][32];
// The same, first indexed by the file or the rank of the row piece (row 0 unused).
using NeighbourPairCoordinateIndex = int16_t[10][NEIGHBOUR_SLOT_COUNT][32][32];
// The signed weights folded per file (pair and file terms) and per rank of the
// row piece: [coordinate][a][slot][b], so that a piece's twelve neighbours
// cost two reads each.
using NeighbourPairValueTable = int32_t[10][32][NEIGHBOUR_SLOT_COUNT][32];

inline constexpr int KING_TWO_PIECE_KINGS = 15;
inline constexpr int KING_TWO_PIECE_PIECES = 315;

// Members of the evaluation's tables object: the index tables, built at
// start-up, and the tables the loading builds from the weights.
struct NeighbourPairTables {
    // By 256 + square difference: the slot, or -1.
    int32_t neighbourSlotByOffset[512];
    NeighbourPairIndex neighbourPairIndex;
    NeighbourPairCoordinateIndex neighbourPairFileIndex;
    NeighbourPairCoordinateIndex neighbourPairRankIndex;
    NeighbourPairValueTable neighbourPairFileValues;
    NeighbourPairValueTable neighbourPairRankValues;
    // [king index][piece index][piece index], symmetric in the two pieces.
    int16_t kingTwoPieceTable[KING_TWO_PIECE_KINGS][KING_TWO_PIECE_PIECES][KING_TWO_PIECE_PIECES];
};

inline constexpr uint32_t KING_TWO_PIECE_WEIGHT_COUNT =
    uint32_t(KING_TWO_PIECE_KINGS) * KING_TWO_PIECE_PIECES * KING_TWO_PIECE_PIECES;

// The slot table and the three index tables, in this order: at start-up and
// after every clear of the evaluation's tables.
void buildNeighbourSlotTable();
void buildNeighbourPairIndex();
void buildNeighbourPairFileIndex();
void buildNeighbourPairRankIndex();
void buildNeighbourIndexTables();

// Zeroes w[0] and the weights of two equal kinds of different owners, which
// the colour swap maps onto themselves: only zero keeps them antisymmetric.
void clearSelfSymmetricPairWeights(Weights& weights);
// Fills both value tables from the weights.
void buildNeighbourPairValueTables(const Weights& weights);
// Copies the weights into the table, each pair's value onto its mirror entry.
void setUpKingTwoPieceTable(const Weights& weights);

// Every two pieces next to each other by their kinds, owners, placement, file
// and rank: half the sum of each piece's terms, as each pair counts from both.
int32_t neighbourPairValue(const BoardState& state);
// One piece's terms with all its neighbours (0 for a piece in hand).
int neighbourPairPieceValue(const BoardState& state, Piece piece, const Weights& weights);
// A piece of kind p on the square with its current neighbours, from the value tables.
int neighbourPairTerms(const BoardState& state, int square, PtypeO p);
// The terms of now minus those of captured, both on the square against its current neighbours.
int neighbourPairTermsChange(const BoardState& state, int square, PtypeO now, PtypeO captured);
int32_t updateNeighbourPairValue(const BoardState& state, Move move, int32_t old);

// Every two of S's unpromoted pieces on its own half while its king is in camp (negated for WHITE).
template <Side S>
int32_t kingTwoPieceValue(const BoardState& state);
// The change of S's value when one piece joins S's set, leaves it, or moves
// within it; the set is the one after the move.
template <Side S>
int32_t kingTwoPieceAdd(const BoardState& state, int to, int ptype);
template <Side S>
int32_t kingTwoPieceRemove(const BoardState& state, int from, int ptype);
template <Side S>
int32_t kingTwoPieceMove(const BoardState& state, int from, int ptype, int to);
// S's value after a move by M.
template <Side M, Side S>
int32_t updateKingTwoPieceValue(const BoardState& state, Move move, int32_t old);

}  // namespace vek
