#include "eval/piece_counts.h"

#include <algorithm>

namespace vek {

void countPieces(const BoardState& state, int32_t pieceCounts[32], int32_t boardPieceCounts[32],
                 uint32_t& pieceKindMask) {
    std::fill(pieceCounts, pieceCounts + 32, 0);
    std::fill(boardPieceCounts, boardPieceCounts + 32, 0);
    pieceKindMask = 0;
    // A number not in play holds the edge word and lands under WHITE's EDGE
    // slot, which nothing reads.
    for (const Piece p : state.pieces) {
        if (p.ptype() == KING) continue;
        const int i = pieceCountIndex(p.owner(), p.ptype());
        ++pieceCounts[i];
        pieceKindMask |= uint32_t(1) << (p.ptypeO() + 16);
        if (p.square() != 0) ++boardPieceCounts[i];
    }
}

template <Side K>
StageValues pieceCountKingValue(const BoardState&, const int32_t[32], const int32_t[32]) {
    return {};
}

PieceCountValues pieceCountValue(const BoardState& state, const int32_t pieceCounts[32],
                                 const int32_t boardPieceCounts[32]) {
    return {pieceCountKingValue<BLACK>(state, pieceCounts, boardPieceCounts),
            pieceCountKingValue<WHITE>(state, pieceCounts, boardPieceCounts), {}};
}

template <Side M>
PieceCountValues updatePieceCounts(const BoardState&, Move move, int32_t pieceCounts[32], int32_t boardPieceCounts[32],
                                   uint32_t& pieceKindMask, PieceCountValues old) {
    constexpr Side O = opponent(M);
    if (move.isCapture()) {
        const Ptype captured = move.capturedPtype();
        const int lost = pieceCountIndex(O, captured);
        --pieceCounts[lost];
        --boardPieceCounts[lost];
        if (pieceCounts[lost] == 0) pieceKindMask &= ~pieceKindBit(O, captured);
        ++pieceCounts[pieceCountIndex(M, unpromote(captured))];
        pieceKindMask |= pieceKindBit(M, unpromote(captured));
    }
    if (move.ptype() == KING) return old;
    if (move.isDrop()) {
        ++boardPieceCounts[pieceCountIndex(M, move.ptype())];
    } else if (move.isPromotion()) {
        const int before = pieceCountIndex(M, move.ptype());
        const int after = pieceCountIndex(M, move.kindAfterMove());
        --pieceCounts[before];
        --boardPieceCounts[before];
        if (pieceCounts[before] == 0) pieceKindMask &= ~pieceKindBit(M, move.ptype());
        ++pieceCounts[after];
        ++boardPieceCounts[after];
        pieceKindMask |= pieceKindBit(M, move.kindAfterMove());
    }
    return old;
}

StageValues kindPresenceValue(uint32_t) { return {}; }

template StageValues pieceCountKingValue<BLACK>(const BoardState&, const int32_t[32], const int32_t[32]);
template StageValues pieceCountKingValue<WHITE>(const BoardState&, const int32_t[32], const int32_t[32]);
template PieceCountValues updatePieceCounts<BLACK>(const BoardState&, Move, int32_t[32], int32_t[32], uint32_t&,
                                                   PieceCountValues);
template PieceCountValues updatePieceCounts<WHITE>(const BoardState&, Move, int32_t[32], int32_t[32], uint32_t&,
                                                   PieceCountValues);

}  // namespace vek
