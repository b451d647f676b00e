/*
 * Scores hands, piece ranks, the pawn shortage and the bishop-drop target, weighing each with
 * tables from evalTables(). Values are from BLACK's side: BLACK's pieces add and WHITE's subtract.
 * Hand and rank values come either as a full sum over a state or as an update that adjusts the old
 * sum by one move of side M. The two forms must use the same terms, or an updated value drifts
 * from a rebuilt one.
 */
#include "eval/base_features.h"

#include "eval/evaluation_tables.h"
#include "eval/feature_squares.h"

namespace vek {

StageValues handPieceValue(const BoardState& state) {
    const EvalTables& tables = evalTables();
    StageValues value{};
    for (Ptype kind : HAND_PTYPE_ORDER) {
        const int first = FIRST_PIECE_NUMBER[kind];
        // The entries are per piece, not running totals: three pawns add entries first, first + 1
        // and first + 2.
        for (int i = 0; i < state.handCount[0][kind - 8]; ++i) value += tables.handCountValues[first + i];
        for (int i = 0; i < state.handCount[1][kind - 8]; ++i) value -= tables.handCountValues[first + i];
    }
    return value;
}

// The state must already have the move made, because the indices rely on the new hand count.
// Dropping one of three pawns leaves 2, and entry first + 2 is the third pawn's value, now lost. A
// capture that raises the count from 2 to 3 gains the same entry through 3 - 1.
template <Side M>
StageValues updateHandPieceValue(const BoardState& state, Move move, StageValues old) {
    const EvalTables& tables = evalTables();
    const uint8_t* hand = state.handCount[sideIndex(M)];
    if (move.isDrop()) {
        const int kind = move.kindAfterMove();
        const StageValues& left = tables.handCountValues[FIRST_PIECE_NUMBER[kind] + hand[kind - 8]];
        return M == BLACK ? old - left : old + left;
    }
    if (move.isCapture()) {
        const int kind = unpromote(move.capturedPtype());
        const StageValues& gained = tables.handCountValues[FIRST_PIECE_NUMBER[kind] + hand[kind - 8] - 1];
        return M == BLACK ? old + gained : old - gained;
    }
    return old;
}

StageValues pieceRankTerm(Side owner, int ptype, int square) {
    const StageValues& v = evalTables().pieceRankValues[9 * ptype + farSideRank(owner, square)];
    return owner == BLACK ? v : -v;
}

StageValues pieceRankValue(const BoardState& state) {
    StageValues value{};
    // Square 0 means in hand, where a piece has no rank to score.
    for (const Piece p : state.pieces)
        if (p.square() != 0) value += pieceRankTerm(p.owner(), p.ptype(), p.square());
    return value;
}

template <Side M>
StageValues updatePieceRankValue(const BoardState&, Move move, StageValues old) {
    return old + movedPieceChange<M>(move, pieceRankTerm);
}

int32_t countHandNonPawns(const BoardState& state, Side side) {
    const uint8_t* hand = state.handCount[sideIndex(side)];
    return hand[ROOK - 8] + hand[BISHOP - 8] + hand[GOLD - 8] + hand[SILVER - 8] + hand[KNIGHT - 8] + hand[LANCE - 8];
}

template <Side M>
void updateHandNonPawnCounts(OpenMidEndingEval& eval, Move move) {
    // A captured tokin comes back a pawn.
    const Ptype captured = move.capturedPtype();
    // Other promoted kinds do count, since they enter the hand as their non-pawn basic form.
    if (captured != EMPTY && captured != PAWN && captured != PPAWN) ++eval.handNonPawnCount[sideIndex(M)];
    if (move.isDrop() && move.kindAfterMove() != PAWN) --eval.handNonPawnCount[sideIndex(M)];
}

// There are 18 pawns in a full set, so 10 or more for BLACK leave WHITE at most 8. At exactly 9
// neither side is short, and the two cases cannot both hold.
StageValues pawnShortageTerm(const BoardState& state, const int32_t pieceCounts[32]) {
    const EvalTables& tables = evalTables();
    const int pawns = pieceCounts[PAWN] + pieceCounts[PPAWN];  // BLACK's, board and hand
    if (pawns >= 10 && state.handCount[1][PAWN - 8] == 0) return -tables.pawnShortageValue;
    if (pawns <= 8 && state.handCount[0][PAWN - 8] == 0) return tables.pawnShortageValue;
    return {};
}

StageValues handNonPawnTotalTerm(const int32_t handNonPawnCount[2]) {
    const EvalTables& tables = evalTables();
    return tables.handNonPawnTotalValues[handNonPawnCount[0]] - tables.handNonPawnTotalValues[handNonPawnCount[1]];
}

StageValues bishopDropTerm(const BoardState& state) {
    const EvalTables& tables = evalTables();
    StageValues t{};
    if (state.handCount[0][BISHOP - 8])
        t += tables.bishopDropTargetValues[ptypeOIndex(state.board[makeSquare(5, 3)].ptypeO())];
    if (state.handCount[1][BISHOP - 8]) {
        // WHITE's target seen with the owners exchanged; empty stays empty.
        const int p = state.board[makeSquare(5, 7)].ptypeO();
        // Exchanging owners shifts by 16: WHITE's pawn -6 becomes 10, BLACK's 10 becomes -6.
        // Without its own case, empty would become 16 and index 32, past the table's end.
        const int mirrored = p == 0 ? 0 : p > 0 ? p - 16 : p + 16;
        t -= tables.bishopDropTargetValues[ptypeOIndex(mirrored)];
    }
    return t;
}

void takeEffectedSnapshots(OpenMidEndingEval& eval, const BoardState& state) {
    // The kind mask goes by piece number and includes tokins, so promoted pieces are taken out;
    // tokins therefore stay in the non-pawn snapshot.
    const PieceSet unpromotedPawns = PTYPE_PIECE_MASK[PAWN] & ~state.promoted;
    for (int s = 0; s < 2; ++s) {
        eval.effectedSnapshot[s] = state.effectedPieces[s];
        eval.effectedNonPawnSnapshot[s] = state.effectedPieces[s] & ~unpromotedPawns;
    }
}

#define VEK_INSTANTIATE(S)                                                         \
    template StageValues updateHandPieceValue<S>(const BoardState&, Move, StageValues); \
    template StageValues updatePieceRankValue<S>(const BoardState&, Move, StageValues); \
    template void updateHandNonPawnCounts<S>(OpenMidEndingEval&, Move);
// The templates are defined in this source file, so other sources can link only to the instances
// made here, one per side.
VEK_INSTANTIATE(BLACK)
VEK_INSTANTIATE(WHITE)
#undef VEK_INSTANTIATE

}  // namespace vek
