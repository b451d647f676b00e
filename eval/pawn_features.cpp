#include "eval/pawn_features.h"

#include "eval/feature_squares.h"

namespace vek {

StageValues pawnBlockedTable[9];
StageValues knightBlockedTable[9];
StageValues pieceFileTable[80];
StageValues pawnFrontTable[1024];
StageValues pawnFrontRankTable[9216];
StageValues knightPawnThreatTable[9];
StageValues knightFrontPieceTable[144];
StageValues ownPawnFileTable[1440];

namespace {

constexpr PieceSet PAWNS = PTYPE_PIECE_MASK[PAWN];
constexpr PieceSet KNIGHTS = PTYPE_PIECE_MASK[KNIGHT];

constexpr int frontOf(Side side, int square) { return side == BLACK ? square - 1 : square + 1; }

constexpr bool holdsPieceOf(Piece w, Side side) { return w.isPiece() && w.owner() == side; }

PieceSet unpromotedOf(const BoardState& st, Side side, PieceSet kind) {
    return st.onBoard[sideIndex(side)] & kind & ~st.promoted;
}

// The sum of a term over the given pieces on the board, BLACK's added and
// WHITE's subtracted; the term is zero for a piece it does not score.
template <typename Term>
StageValues sumOverPieces(const BoardState& st, PieceSet pieces, Term&& term) {
    StageValues v{};
    for (const Side side : PLAYERS) {
        StageValues own{};
        forEachPiece(st.onBoard[sideIndex(side)] & pieces, [&](int n) { own += term(side, st.pieces[n]); });
        v += signedFor(side, own);
    }
    return v;
}

// A cell's PtypeO as the side sees it: for WHITE the owner of a piece is
// swapped; empty (0) and off the board (-15) stay.
constexpr int ownerViewPtypeO(Piece w, Side side) {
    const int t = w.ptypeO();
    if (side == BLACK || !w.isPiece()) return t;
    return t < 0 ? t + 16 : t - 16;
}

}  // namespace

StageValues pawnBlockedValue(const BoardState& st) {
    return sumOverPieces(st, PAWNS & ~st.promoted, [&](Side side, Piece p) {
        const int s = p.square();
        return holdsPieceOf(st.board[frontOf(side, s)], side) ? pawnBlockedTable[farSideRank(side, s)] : StageValues{};
    });
}

StageValues knightBlockedValue(const BoardState& st) {
    return sumOverPieces(st, KNIGHTS & ~st.promoted, [&](Side side, Piece p) {
        const int s = p.square();
        auto shut = [&](int d) {
            const Piece w = st.board[s + sideOffset(side, d)];
            return w.isEdge() || holdsPieceOf(w, side);
        };
        return shut(UUL) && shut(UUR) ? knightBlockedTable[farSideRank(side, s)] : StageValues{};
    });
}

StageValues pieceFileValue(const BoardState& st) {
    return sumOverPieces(st, ALL_PIECES_MASK, [](Side, Piece p) {
        return pieceFileTable[5 * p.ptype() + edgeDistanceClass(fileOf(p.square()))];
    });
}

StageValues pawnFrontValue(const BoardState& st) {
    return sumOverPieces(st, PAWNS & ~st.promoted, [&](Side side, Piece p) {
        const int s = p.square(), f1 = frontOf(side, s), f2 = frontOf(side, f1);
        const int i = 32 * (ownerViewPtypeO(st.board[f1], side) + 16) + ownerViewPtypeO(st.board[f2], side) + 16;
        return pawnFrontTable[i] + pawnFrontRankTable[1024 * farSideRank(side, s) + i];
    });
}

StageValues knightPawnThreatValue(const BoardState& st) {
    return sumOverPieces(st, KNIGHTS & ~st.promoted, [&](Side side, Piece p) {
        const Side o = opponent(side);
        const int s = p.square(), f = frontOf(side, s), r = farSideRank(side, s);
        const Piece front = st.board[f];
        const bool pawnInHand = st.handCount[sideIndex(o)][PAWN - 8] != 0;
        const int own = st.countOf(side, f), theirs = st.countOf(o, f);
        // A pawn dropped or already standing where it attacks the knight.
        if (front.isEmpty() && pawnInHand && st.pawnSquare[sideIndex(o)][fileOf(s)] == 0 && own <= theirs)
            return knightPawnThreatTable[r];
        if ((effectPieces(st.effects[f]) & unpromotedOf(st, o, PAWNS)) && !front.isEdge() && !holdsPieceOf(front, o) &&
            own < theirs)
            return knightPawnThreatTable[r];
        if (holdsPieceOf(front, o) && pawnInHand) return knightFrontPieceTable[9 * front.ptype() + r];
        return StageValues{};
    });
}

StageValues ownPawnFileValue(const BoardState& st) {
    return sumOverPieces(st, ALL_PIECES_MASK & ~(PAWNS & ~st.promoted), [&](Side side, Piece p) {
        const int s = p.square();
        const int pawn = st.pawnSquare[sideIndex(side)][fileOf(s)];
        const int pawnClass = pawn == 0 ? 0 : 1 + farSideRank(side, pawn);
        return ownPawnFileTable[10 * (9 * p.ptype() + farSideRank(side, s)) + pawnClass];
    });
}

// After a move these are taken afresh from the new state; a move changes the
// terms of only a few pieces, which an incremental form can adjust instead.

template <Side M>
StageValues updatePawnBlockedValue(const BoardState& st, Move, StageValues) {
    return pawnBlockedValue(st);
}

template <Side M>
StageValues updatePieceFileValue(const BoardState& st, Move, StageValues) {
    return pieceFileValue(st);
}

template <Side M>
StageValues updatePawnFrontValue(const BoardState& st, Move, StageValues) {
    return pawnFrontValue(st);
}

template <Side M>
StageValues updateOwnPawnFileValue(const BoardState& st, Move, StageValues) {
    return ownPawnFileValue(st);
}

#define VEK_INSTANTIATE(S)                                                              \
    template StageValues updatePawnBlockedValue<S>(const BoardState&, Move, StageValues); \
    template StageValues updatePieceFileValue<S>(const BoardState&, Move, StageValues);   \
    template StageValues updatePawnFrontValue<S>(const BoardState&, Move, StageValues);   \
    template StageValues updateOwnPawnFileValue<S>(const BoardState&, Move, StageValues);
VEK_INSTANTIATE(BLACK)
VEK_INSTANTIATE(WHITE)
#undef VEK_INSTANTIATE

}  // namespace vek
