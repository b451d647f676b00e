// Piece counts and the features on them: how many pieces of each kind each
// side owns, judged against each king, with the all-golds, all-majors and
// king-rank adjustments; and which kinds each side owns at all. The counts
// (kings left out) are kept by the evaluation object.
#pragma once

#include <cstdint>

#include "board/board_state.h"
#include "board/move.h"
#include "eval/stage_values.h"

namespace vek {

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
