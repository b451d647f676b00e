// Piece counts and the features on them: how many pieces of each kind each
// side owns, judged against each king, with the all-golds, all-majors and
// king-rank adjustments; and which kinds each side owns at all. The counts
// (kings left out) are kept by the evaluation object.
#pragma once

#include <cstdint>

#include "board/board_state.h"
#include "board/move.h"
#include "eval/stage_values.h"
#include "eval/weights.h"

namespace vek {

inline constexpr int PIECE_COUNT_TABLE_SIZE = 2240;

// The weight tables, members of the evaluation's tables object.
struct PieceCountTables {
    // Count tables by the slot of the n-th piece of a kind (its first piece
    // number + n - 1, + 40 for a promoted kind) against a king with folded file e
    // (1..5) and rank rk = 1 + far-side rank: 5 slot + e - 1 by total count, 400 +
    // the same by board count, 800 + 9 slot + rk - 1 by total count, 1520 + the
    // same by board count. own for the king's side's pieces, opp for the others.
    StageValues ownCountTable[PIECE_COUNT_TABLE_SIZE];
    StageValues oppCountTable[PIECE_COUNT_TABLE_SIZE];
    // The same, differenced over the count within each kind, so that a count
    // that grows to n adds the step of slot n.
    StageValues ownCountStepTable[PIECE_COUNT_TABLE_SIZE];
    StageValues oppCountStepTable[PIECE_COUNT_TABLE_SIZE];
    // 9 (WHITE king's rank - 1) + BLACK king's rank - 1: the kings' own rank
    // terms of the piece-king feature, which skips the kings.
    StageValues kingRanksTable[81];
    StageValues allGoldsValue;
    StageValues allMajorsValue;
    // By the presence bits of a side: PPAWN..PROOK in bits 0..5, GOLD, PAWN,
    // LANCE, KNIGHT, SILVER, BISHOP, ROOK in bits 6..12.
    StageValues kindPresenceTable[8192];

    // Sources filled by the eval.bin loaders.
    StageValues ownCountWeights[PIECE_COUNT_TABLE_SIZE];
    StageValues oppCountWeights[PIECE_COUNT_TABLE_SIZE];
    StageValues countSlotBase[160];  // four runs of 40 slots, added into the file blocks of ownCountTable
    StageValues allGoldsWeight;
    StageValues allMajorsWeight;
};

inline constexpr uint32_t KIND_PRESENCE_WEIGHT_COUNT = 32768;

// Needs the count sources and the piece-king rank weights loaded first.
void setUpPieceCountTables();
// From 8192 stage values stored stage by stage, their presence bits in
// reversed order within each group.
void setUpKindPresenceTable(const Weights& weights);

// Slot of a kind-with-owner in pieceCounts and boardPieceCounts.
constexpr int pieceCountIndex(Side owner, int ptype) { return owner == WHITE ? ptype + 16 : ptype; }
// Its bit in pieceKindMask (PtypeO + 16).
constexpr uint32_t pieceKindBit(Side owner, int ptype) { return uint32_t(1) << (makePtypeO(owner, ptype) + 16); }

void countPieces(const BoardState& state, int32_t pieceCounts[32], int32_t boardPieceCounts[32],
                 uint32_t& pieceKindMask);

struct PieceCountValues {
    StageValues blackKing;    // the counts judged against BLACK's king
    StageValues whiteKing;    // against WHITE's king
    StageValues adjustments;  // all golds, all majors, the kings' ranks
};

// The counts of both sides judged against K's king (added for BLACK's king).
template <Side K>
StageValues pieceCountKingValue(const BoardState& state, const int32_t pieceCounts[32],
                                const int32_t boardPieceCounts[32]);
PieceCountValues pieceCountValue(const BoardState& state, const int32_t pieceCounts[32],
                                 const int32_t boardPieceCounts[32]);
// After a move by M: the counts and the kind mask in place, and the values.
template <Side M>
PieceCountValues updatePieceCounts(const BoardState& state, Move move, int32_t pieceCounts[32],
                                   int32_t boardPieceCounts[32], uint32_t& pieceKindMask, PieceCountValues old);

// The kinds each side owns as a pattern of presence bits.
StageValues kindPresenceValue(uint32_t pieceKindMask);

}  // namespace vek
