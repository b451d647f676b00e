#include "eval/pawn_features.h"

#include "eval/evaluation_tables.h"
#include "eval/feature_squares.h"

namespace vek {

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

// The terms of one unpromoted pawn of `side` on square s of the cells, unsigned.
StageValues pawnBlockedTerm(const SimpleState& st, Side side, int s) {
    return holdsPieceOf(st.board[frontOf(side, s)], side) ? evalTables().pawnBlockedTable[farSideRank(side, s)]
                                                          : StageValues{};
}

StageValues pawnFrontTerm(const SimpleState& st, Side side, int s) {
    const EvalTables& tables = evalTables();
    const int f1 = frontOf(side, s), f2 = frontOf(side, f1);
    const int i = 32 * (ownerViewPtypeO(st.board[f1], side) + 16) + ownerViewPtypeO(st.board[f2], side) + 16;
    return tables.pawnFrontTable[i] + tables.pawnFrontRankTable[1024 * farSideRank(side, s) + i];
}

StageValues pieceFileTerm(Side owner, int ptype, int square) {
    return signedFor(owner, evalTables().pieceFileTable[5 * ptype + edgeDistanceClass(fileOf(square))]);
}

constexpr int pawnClass(Side side, int pawnSquare) { return pawnSquare == 0 ? 0 : 1 + farSideRank(side, pawnSquare); }

// By the class of the side's pawn on the piece's file.
StageValues ownPawnFileTerm(Side side, int ptype, int square, int pawnClass) {
    return evalTables().ownPawnFileTable[10 * (9 * ptype + farSideRank(side, square)) + pawnClass];
}

int pawnClassOnFile(const BoardState& st, Side side, int file) {
    return pawnClass(side, st.pawnSquare[sideIndex(side)][file]);
}

// The pieces whose pawn term may read a cell the move changed: the mover, the
// captured piece, and the pawns with the origin or destination among the
// `reach` cells in front of them. Which of them were and are unpromoted pawns
// on the board, pawnTermsChange sorts out.
PieceSet pawnsSeeingTheMove(const BoardState& st, const BoardState& prev, Move move, int reach) {
    PieceSet pawns = pieceBit(st.board[move.to()].number());
    if (move.isCapture()) pawns |= pieceBit(prev.board[move.to()].number());
    auto behind = [&](int q) {
        for (const Side side : PLAYERS) {
            const int p = st.pawnSquare[sideIndex(side)][fileOf(q)];
            const int ahead = side == BLACK ? p - q : q - p;
            if (p != 0 && ahead >= 1 && ahead <= reach) pawns |= pieceBit(st.board[p].number());
        }
    };
    if (!move.isDrop()) behind(move.from());
    behind(move.to());
    return pawns;
}

// Each pawn's old term on the cells before the move out, its new term in.
template <typename Term>
StageValues pawnTermsChange(const BoardState& st, const BoardState& prev, PieceSet pawns, Term&& term) {
    auto isBoardPawn = [](Piece p) { return p.isOnBoardPiece() && p.ptype() == PAWN; };
    StageValues change{};
    forEachPiece(pawns, [&](int n) {
        const Piece before = prev.pieces[n], after = st.pieces[n];
        if (isBoardPawn(before)) change -= signedFor(before.owner(), term(prev, before.owner(), before.square()));
        if (isBoardPawn(after)) change += signedFor(after.owner(), term(st, after.owner(), after.square()));
    });
    return change;
}

// Every piece of the side on the file but its unpromoted pawn and the
// excluded one moves from one pawn class to another.
StageValues pawnClassChange(const BoardState& st, Side side, int file, int oldClass, int newClass, int excluded) {
    StageValues change{};
    if (oldClass == newClass) return change;
    for (int rank = 1; rank <= 9; ++rank) {
        const int s = makeSquare(file, rank);
        const Piece p = st.board[s];
        if (!holdsPieceOf(p, side) || p.ptype() == PAWN || p.number() == excluded) continue;
        change += ownPawnFileTerm(side, p.ptype(), s, newClass) - ownPawnFileTerm(side, p.ptype(), s, oldClass);
    }
    return signedFor(side, change);
}

}  // namespace

StageValues pawnBlockedValue(const BoardState& st) {
    return sumOverPieces(st, PAWNS & ~st.promoted,
                         [&](Side side, Piece p) { return pawnBlockedTerm(st, side, p.square()); });
}

StageValues knightBlockedValue(const BoardState& st) {
    return sumOverPieces(st, KNIGHTS & ~st.promoted, [&](Side side, Piece p) {
        const int s = p.square();
        auto shut = [&](int d) {
            const Piece w = st.board[s + sideOffset(side, d)];
            return w.isEdge() || holdsPieceOf(w, side);
        };
        return shut(UUL) && shut(UUR) ? evalTables().knightBlockedTable[farSideRank(side, s)] : StageValues{};
    });
}

StageValues pieceFileValue(const BoardState& st) {
    StageValues v{};
    forEachPiece(st.onBoard[0] | st.onBoard[1], [&](int n) {
        const Piece p = st.pieces[n];
        v += pieceFileTerm(p.owner(), p.ptype(), p.square());
    });
    return v;
}

StageValues pawnFrontValue(const BoardState& st) {
    return sumOverPieces(st, PAWNS & ~st.promoted,
                         [&](Side side, Piece p) { return pawnFrontTerm(st, side, p.square()); });
}

StageValues knightPawnThreatValue(const BoardState& st) {
    const EvalTables& tables = evalTables();
    return sumOverPieces(st, KNIGHTS & ~st.promoted, [&](Side side, Piece p) {
        const Side o = opponent(side);
        const int s = p.square(), f = frontOf(side, s), r = farSideRank(side, s);
        const Piece front = st.board[f];
        const bool pawnInHand = st.handCount[sideIndex(o)][PAWN - 8] != 0;
        const int own = st.countOf(side, f), theirs = st.countOf(o, f);
        // A pawn dropped or already standing where it attacks the knight.
        if (front.isEmpty() && pawnInHand && st.pawnSquare[sideIndex(o)][fileOf(s)] == 0 && own <= theirs)
            return tables.knightPawnThreatTable[r];
        if ((effectPieces(st.effects[f]) & unpromotedOf(st, o, PAWNS)) && !front.isEdge() && !holdsPieceOf(front, o) &&
            own < theirs)
            return tables.knightPawnThreatTable[r];
        if (holdsPieceOf(front, o) && pawnInHand) return tables.knightFrontPieceTable[9 * front.ptype() + r];
        return StageValues{};
    });
}

StageValues ownPawnFileValue(const BoardState& st) {
    return sumOverPieces(st, ALL_PIECES_MASK & ~(PAWNS & ~st.promoted), [&](Side side, Piece p) {
        const int s = p.square();
        return ownPawnFileTerm(side, p.ptype(), s, pawnClassOnFile(st, side, fileOf(s)));
    });
}

// The updates change only the terms a move can reach: those of the moved and
// captured pieces and of the pawns in front of or behind the two squares.

template <Side M>
StageValues updatePawnBlockedValue(const BoardState& st, Move move, StageValues old) {
    const BoardState& prev = *st.previousState;
    return old + pawnTermsChange(st, prev, pawnsSeeingTheMove(st, prev, move, 1), pawnBlockedTerm);
}

template <Side M>
StageValues updatePieceFileValue(const BoardState&, Move move, StageValues old) {
    return old + movedPieceChange<M>(move, pieceFileTerm);
}

template <Side M>
StageValues updatePawnFrontValue(const BoardState& st, Move move, StageValues old) {
    const BoardState& prev = *st.previousState;
    return old + pawnTermsChange(st, prev, pawnsSeeingTheMove(st, prev, move, 2), pawnFrontTerm);
}

template <Side M>
StageValues updateOwnPawnFileValue(const BoardState& st, Move move, StageValues v) {
    constexpr Side O = opponent(M);
    const int to = move.to(), file = fileOf(to);
    if (move.ptype() == PAWN) {
        // The pawn's file changes class: from its old square's (none for a
        // drop) to its new one's (none once it promotes). A promoted pawn is
        // a piece of its own, scored once, on its new square, with class 0.
        const int before = move.isDrop() ? 0 : pawnClass(M, move.from());
        v += pawnClassChange(st, M, file, before, pawnClassOnFile(st, M, file), st.board[to].number());
        if (move.isPromotion()) v += signedFor(M, ownPawnFileTerm(M, PPAWN, to, 0));
    } else {
        // M's pawns stand where they stood: its pawn classes are unchanged.
        auto term = [&](int ptype, int s) { return ownPawnFileTerm(M, ptype, s, pawnClassOnFile(st, M, fileOf(s))); };
        if (!move.isDrop()) v -= signedFor(M, term(move.ptype(), move.from()));
        v += signedFor(M, term(move.kindAfterMove(), to));
    }
    if (move.capturedPtype() == PAWN)
        v += pawnClassChange(st, O, file, pawnClass(O, to), 0, -1);
    else if (move.isCapture())
        v -= signedFor(O, ownPawnFileTerm(O, move.capturedPtype(), to, pawnClassOnFile(st, O, file)));
    return v;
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
