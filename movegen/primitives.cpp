#include "movegen/primitives.h"

namespace vek {

int promotionClass(Side side, int kind, int square) {
    const int r = side == BLACK ? relativeRankOf<BLACK>(square) : relativeRankOf<WHITE>(square);
    switch (kind) {
        case PAWN: return r <= 4 ? 3 : 0;
        case LANCE:
        case BISHOP:
        case ROOK: return r <= 3 ? 2 : 1;
        case KNIGHT: return r <= 4 ? 3 : r == 5 ? 2 : 0;
        default: return r <= 3 ? 2 : r == 4 ? 1 : 0;
    }
}

// One pass over the files (9 to 1) and, within a file, relative ranks 1, 2,
// then 3 to 9, writing every kind the side may drop on each empty square.
template <Side S>
void generateDrops(const BoardState& st, ScoredMove*& out) {
    constexpr int si = sideIndex(S);
    uint32_t all[7], lowRank[7], backRank[7];  // move words without the square
    int allCount = 0, lowCount = 0, backCount = 0;
    bool pawnInHand = false;
    for (Ptype kind : HAND_PTYPE_ORDER) {
        if (st.handCount[si][kind - 8] == 0) continue;
        const uint32_t word = uint32_t(int32_t(makePtypeO(S, kind))) << 24;
        if (kind == PAWN) {
            pawnInHand = true;
            continue;  // kept apart: the two-pawn rule drops it file by file
        }
        all[allCount++] = word;
        if (kind != KNIGHT) lowRank[lowCount++] = word;
        if (kind != KNIGHT && kind != LANCE) backRank[backCount++] = word;
    }
    if (allCount == 0 && !pawnInHand) return;
    const uint32_t pawnWord = uint32_t(int32_t(makePtypeO(S, PAWN))) << 24;

    auto dropAll = [&](int to, const uint32_t* words, int count, bool withPawn) {
        if (!st.board[to].isEmpty()) return;
        for (int i = 0; i < count; ++i) emit(out, Move{int32_t(words[i] | uint32_t(to))});
        if (withPawn) emit(out, Move{int32_t(pawnWord | uint32_t(to))});
    };
    for (int file = 9; file >= 1; --file) {
        const bool pawnHere = pawnInHand && st.pawnSquare[si][file] == 0;
        if (allCount == 0 && !pawnHere) continue;
        // Relative rank r of this file is rank r for BLACK, 10 - r for WHITE.
        auto square = [file](int r) { return makeSquare(file, S == BLACK ? r : 10 - r); };
        dropAll(square(1), backRank, backCount, false);
        dropAll(square(2), lowRank, lowCount, pawnHere);
        for (int r = 3; r <= 9; ++r) dropAll(square(r), all, allCount, pawnHere);
    }
}

template void generateDrops<BLACK>(const BoardState&, ScoredMove*&);
template void generateDrops<WHITE>(const BoardState&, ScoredMove*&);

bool isSafeMove(const BoardState& st, Move m) {
    if (m.isDrop()) return true;
    const Side side = st.sideToMove;
    if (m.kindAfterMove() == KING) return st.countOf(opponent(side), m.to()) == 0;
    const int n = st.board[m.from()].number();
    if (!(st.pinned[sideIndex(side)] & pieceBit(n))) return true;
    // Along the line through the own king, as the generators test it.
    return lineClass(m.from(), m.to()) == lineClass(m.from(), st.kingSquare(side));
}

void generatePawnStep(Side side, const BoardState& st, int from, MoveList& out) {
    side == BLACK ? pawnStep<BLACK>(st, from, out) : pawnStep<WHITE>(st, from, out);
}
void generateQuietPawnStep(Side side, const BoardState& st, int from, ScoredMove*& out) {
    side == BLACK ? quietPawnStep<BLACK>(st, from, out) : quietPawnStep<WHITE>(st, from, out);
}
void generateLanceMoves(Side side, const BoardState& st, Piece lance, int from, MoveList& out) {
    side == BLACK ? lanceMoves<BLACK>(st, lance, from, out) : lanceMoves<WHITE>(st, lance, from, out);
}
void generateLanceMoves(Side side, const BoardState& st, Piece lance, int from, ScoredMove*& out) {
    side == BLACK ? lanceMoves<BLACK>(st, lance, from, out) : lanceMoves<WHITE>(st, lance, from, out);
}
void generateQuietLanceMoves(Side side, const BoardState& st, Piece lance, int from, ScoredMove*& out) {
    side == BLACK ? quietLanceMoves<BLACK>(st, lance, from, out) : quietLanceMoves<WHITE>(st, lance, from, out);
}
void generateDropsBlack(const BoardState& st, ScoredMove*& out) { generateDrops<BLACK>(st, out); }
void generateDropsWhite(const BoardState& st, ScoredMove*& out) { generateDrops<WHITE>(st, out); }
void generateKingMovesBlack(const BoardState& st, int king, ScoredMove*& out) { kingMoves<BLACK>(st, king, out); }
void generateKingMovesWhite(const BoardState& st, int king, ScoredMove*& out) { kingMoves<WHITE>(st, king, out); }
void generateKingMovesBlack(const BoardState& st, int king, MoveList& out) { kingMoves<BLACK>(st, king, out); }
void generateKingMovesWhite(const BoardState& st, int king, MoveList& out) { kingMoves<WHITE>(st, king, out); }
void generateMovesToSquareBlack(const BoardState& st, int to, ScoredMove*& out, PieceSet mask) {
    movesToSquare<BLACK>(st, to, out, mask);
}
void generateMovesToSquareWhite(const BoardState& st, int to, ScoredMove*& out, PieceSet mask) {
    movesToSquare<WHITE>(st, to, out, mask);
}
void addPieceMoveBlack(int kind, const BoardState& st, Piece p, int to, Piece cell, MoveList& out) {
    pieceMoveTo<BLACK>(kind, st, p, to, cell, out);
}
void addPieceMoveWhite(int kind, const BoardState& st, Piece p, int to, Piece cell, MoveList& out) {
    pieceMoveTo<WHITE>(kind, st, p, to, cell, out);
}

template <Side S>
static void quietPieceMoveTo(int kind, const BoardState& st, Piece p, int to, Piece cell, ScoredMove*& out) {
    if (!cell.isEmpty()) return;
    if (kind == KING) {
        if (st.countOf(opponent(S), to) == 0) emit(out, moveWord(p.square(), to, makePtypeO(S, KING), 0, false));
        return;
    }
    if (!pinAllows<S>(st, p.number(), p.square(), to) || !policyKeepsPlainMove<S>(kind, p.square(), to)) return;
    emit(out, moveWord(p.square(), to, makePtypeO(S, kind), 0, false));
}

void addQuietPieceMoveBlack(int kind, const BoardState& st, Piece p, int to, Piece cell, ScoredMove*& out) {
    quietPieceMoveTo<BLACK>(kind, st, p, to, cell, out);
}
void addQuietPieceMoveWhite(int kind, const BoardState& st, Piece p, int to, Piece cell, ScoredMove*& out) {
    quietPieceMoveTo<WHITE>(kind, st, p, to, cell, out);
}

}  // namespace vek
