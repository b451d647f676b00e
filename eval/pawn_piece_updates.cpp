/*
 * Carries cached evaluation state across one move by side M, working from the move alone and never
 * reading the board. The piece-rank value is rebuilt as the old value plus and minus single-piece
 * terms, while the piece counts and the kind mask are edited in place. The remaining updates pass
 * their value through unchanged.
 */
#include "eval/pawn_piece_updates.h"

#include "eval/base_features.h"

namespace vek {

template <Side M>
void updatePawnBlockedValue(const BoardState&, Move, StageValues&) {}

template <Side M>
StageValues& updatePieceRankValue(StageValues& result, const BoardState&, Move move, const StageValues& old) {
    // Copying first lets result and old be the same object.
    result = old;
    if (!move.isDrop()) result -= pieceRankTerm(M, move.ptype(), move.from());
    // The captured piece stood on the destination, so its term goes under its board kind, promoted
    // or not.
    if (move.isCapture()) result -= pieceRankTerm(opponent(M), move.capturedPtype(), move.to());
    result += pieceRankTerm(M, move.kindAfterMove(), move.to());
    return result;
}

template <Side M>
StageValues& updatePieceFileValue(StageValues& result, const BoardState&, Move, const StageValues& old) {
    return result = old;
}

template <Side M>
StageValues& updatePawnFrontValue(StageValues& result, const BoardState&, Move, const StageValues& old) {
    return result = old;
}

template <Side M>
void updateOwnPawnFileValue(const BoardState&, Move, StageValues&) {}

// Both arrays and the mask must describe the position before the move. pieceCounts includes pieces
// in hand, boardPieceCounts does not.
template <Side M>
void updatePieceCounts(const BoardState&, Move move, int32_t pieceCounts[32], int32_t boardPieceCounts[32],
                       StageValues&, StageValues&, StageValues&, uint32_t& pieceKindMask) {
    constexpr Side O = opponent(M);
    if (move.isCapture()) {
        const Ptype captured = move.capturedPtype();
        const int lost = pieceCountIndex(O, captured);
        --pieceCounts[lost];
        --boardPieceCounts[lost];
        // The bit goes only with the last such piece: taking one of two leaves 1 and keeps it.
        if (pieceCounts[lost] == 0) pieceKindMask &= ~pieceKindBit(O, captured);
        // A captured PPAWN lowers O's PPAWN counts but raises M's PAWN total, with no board count
        // since it is in hand.
        ++pieceCounts[pieceCountIndex(M, unpromote(captured))];
        pieceKindMask |= pieceKindBit(M, unpromote(captured));
    }
    // Kings are not counted, but this must follow the capture block because a king can capture.
    if (move.ptype() == KING) return;
    if (move.isDrop()) {
        // A dropped piece was already in the total, so the mask stands too.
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
}

#define VEK_INSTANTIATE(S)                                                                                        \
    template void updatePawnBlockedValue<S>(const BoardState&, Move, StageValues&);                               \
    template StageValues& updatePieceRankValue<S>(StageValues&, const BoardState&, Move, const StageValues&);     \
    template StageValues& updatePieceFileValue<S>(StageValues&, const BoardState&, Move, const StageValues&);     \
    template StageValues& updatePawnFrontValue<S>(StageValues&, const BoardState&, Move, const StageValues&);     \
    template void updateOwnPawnFileValue<S>(const BoardState&, Move, StageValues&);                               \
    template void updatePieceCounts<S>(const BoardState&, Move, int32_t[32], int32_t[32], StageValues&,          \
                                       StageValues&, StageValues&, uint32_t&);
VEK_INSTANTIATE(BLACK)
VEK_INSTANTIATE(WHITE)
#undef VEK_INSTANTIATE

}  // namespace vek
