// Building blocks of every generator: one pawn step, one lance, all drops,
// the king's moves, moves onto one square, one piece's move onto a square.
// They read a board state and append through a cursor without checking for
// room, sorting or scoring; none looks at whose turn it is.
#pragma once

#include "board/board_state.h"
#include "movegen/promotion.h"
#include "movegen/scored_move.h"

namespace vek {

// --- cell tests and move words ---------------------------------------------

// Empty or holding an opponent piece. The BLACK test uses that adding 0xE0000
// carries the kind bits of a WHITE word through its owner bits to zero.
template <Side S>
inline bool canEnter(Piece cell) {
    if constexpr (S == BLACK)
        return ((uint32_t(cell.word) + 0xe0000u) & 0x104000u) == 0;
    else
        return cell.word >= 0;
}

template <Side S>
inline bool isOpponentPiece(Piece cell) {
    return cell.isPiece() && cell.owner() != S;
}

// The captured kind as it stands in a move word (0 for an empty cell).
inline uint32_t capturedBits(Piece cell) { return uint32_t(cell.word) & 0xf0000u; }

inline Move moveWord(int from, int to, PtypeO mover, uint32_t captured, bool promote) {
    return Move{int32_t(uint32_t(to) | uint32_t(from) << 8 | captured | uint32_t(promote) << 23 |
                        uint32_t(int32_t(mover)) << 24)};
}

// --- the promotion policy ----------------------------------------------------

// Writes the moves that the policy generates for a piece of this kind from
// `from` to `to`: the promoting move first.
template <Side S, typename Out>
inline void addWithVariants(Out*& out, int kind, int from, int to, uint32_t captured) {
    const PtypeO mover = makePtypeO(S, kind);
    if (!canPromote(kind) || !(inPromotionZone<S>(from) || inPromotionZone<S>(to))) {
        emit(out, moveWord(from, to, mover, captured, false));
        return;
    }
    emit(out, moveWord(from, to, mover, captured, true));
    if (kind == SILVER || ((kind == LANCE || kind == KNIGHT) && relativeRankOf<S>(to) == 3))
        emit(out, moveWord(from, to, mover, captured, false));
}

// Whether the policy writes the plain move for this piece and squares.
template <Side S>
inline bool policyKeepsPlainMove(int kind, int from, int to) {
    if (!canPromote(kind) || !(inPromotionZone<S>(from) || inPromotionZone<S>(to))) return true;
    return kind == SILVER || ((kind == LANCE || kind == KNIGHT) && relativeRankOf<S>(to) == 3);
}

// A pinned piece may only move along the line through its king.
template <Side S>
inline bool pinAllows(const BoardState& st, int n, int from, int to) {
    if (!(st.pinned[sideIndex(S)] & pieceBit(n))) return true;
    return lineClass(from, st.kingSquare(S)) == lineClass(from, to);
}

// --- primitives ------------------------------------------------------------

template <Side S, typename Out>
inline void pawnStep(const BoardState& st, int from, Out*& out) {
    const int to = S == BLACK ? from - 1 : from + 1;
    const Piece cell = st.board[to];
    if (!canEnter<S>(cell)) return;
    emit(out, moveWord(from, to, makePtypeO(S, PAWN), capturedBits(cell), inPromotionZone<S>(to)));
}

template <Side S, typename Out>
inline void quietPawnStep(const BoardState& st, int from, Out*& out) {
    const int to = S == BLACK ? from - 1 : from + 1;
    if (st.board[to].isEmpty() && !inPromotionZone<S>(to))
        emit(out, moveWord(from, to, makePtypeO(S, PAWN), 0, false));
}

template <Side S>
inline int lanceRayEnd(const BoardState& st, Piece lance) {
    return st.longRayEnd[lance.number() - FIRST_LONG_PIECE][S == BLACK ? 0 : 2];
}

// The capture at the ray end, then the empty squares farthest first.
template <Side S, typename Out>
inline void lanceMoves(const BoardState& st, Piece lance, int from, Out*& out) {
    const PtypeO mover = makePtypeO(S, LANCE);
    const int step = S == BLACK ? -1 : 1;
    const int end = lanceRayEnd<S>(st, lance);
    const Piece cell = st.board[end];
    if (isOpponentPiece<S>(cell)) {
        if (inPromotionZone<S>(end)) emit(out, moveWord(from, end, mover, capturedBits(cell), true));
        if (relativeRankOf<S>(end) >= 3) emit(out, moveWord(from, end, mover, capturedBits(cell), false));
    }
    for (int t = end - step; t != from; t -= step) {
        const int r = relativeRankOf<S>(t);
        if (r <= 3) emit(out, moveWord(from, t, mover, 0, true));
        if (r >= 3) emit(out, moveWord(from, t, mover, 0, false));
    }
}

template <Side S, typename Out>
inline void quietLanceMoves(const BoardState& st, Piece lance, int from, Out*& out) {
    const PtypeO mover = makePtypeO(S, LANCE);
    const int step = S == BLACK ? -1 : 1;
    for (int t = lanceRayEnd<S>(st, lance) - step; t != from; t -= step)
        if (relativeRankOf<S>(t) >= 3) emit(out, moveWord(from, t, mover, 0, false));
}

// Escape squares in the bit order UL, DR, U, D, UR, DL, L, R.
template <Side S, typename Out>
inline void kingMoves(const BoardState& st, int king, Out*& out, bool quietOnly = false) {
    static constexpr int ORDER[8] = {UL, DR, U, D, UR, DL, L, R};
    const uint32_t escapes = uint32_t(st.kingNeighbourhood[sideIndex(S)] >> 8) & 0xff;
    if (!escapes) return;
    const PtypeO mover = makePtypeO(S, KING);
    for (int d : ORDER) {
        if (!((escapes >> d) & 1)) continue;
        const int to = king + sideOffset<S>(d);
        const Piece cell = st.board[to];
        if (quietOnly && !cell.isEmpty()) continue;
        emit(out, moveWord(king, to, mover, capturedBits(cell), false));
    }
}

template <Side S>
void generateDrops(const BoardState& st, ScoredMove*& out);

// Moves of the masked pieces of the side onto the target; the king only
// onto a square the opponent does not reach.
template <Side S, typename Out>
inline void movesToSquare(const BoardState& st, int to, Out*& out, PieceSet mask) {
    const Piece cell = st.board[to];
    const uint32_t captured = capturedBits(cell);
    while (mask) {
        const int n = popLowestPiece(mask);
        const Piece p = st.pieces[n];
        if (n == kingNumber(S)) {
            if (st.countOf(opponent(S), to) == 0)
                emit(out, moveWord(p.square(), to, makePtypeO(S, KING), captured, false));
            continue;
        }
        if (!pinAllows<S>(st, n, p.square(), to)) continue;
        addWithVariants<S>(out, p.ptype(), p.square(), to, captured);
    }
}

// One piece's move(s) onto a square it reaches and may enter.
template <Side S, typename Out>
inline void pieceMoveTo(int kind, const BoardState& st, Piece p, int to, Piece cell, Out*& out) {
    if (kind == KING) {
        if (st.countOf(opponent(S), to) == 0)
            emit(out, moveWord(p.square(), to, makePtypeO(S, KING), capturedBits(cell), false));
        return;
    }
    if (!pinAllows<S>(st, p.number(), p.square(), to)) return;
    addWithVariants<S>(out, kind, p.square(), to, capturedBits(cell));
}

// --- the named forms ---------------------------------------------------------

void generatePawnStep(Side side, const BoardState& st, int from, MoveList& out);
void generateQuietPawnStep(Side side, const BoardState& st, int from, ScoredMove*& out);
void generateLanceMoves(Side side, const BoardState& st, Piece lance, int from, MoveList& out);
void generateLanceMoves(Side side, const BoardState& st, Piece lance, int from, ScoredMove*& out);
void generateQuietLanceMoves(Side side, const BoardState& st, Piece lance, int from, ScoredMove*& out);
void generateDropsBlack(const BoardState& st, ScoredMove*& out);
void generateDropsWhite(const BoardState& st, ScoredMove*& out);
void generateKingMovesBlack(const BoardState& st, int king, ScoredMove*& out);
void generateKingMovesWhite(const BoardState& st, int king, ScoredMove*& out);
void generateKingMovesBlack(const BoardState& st, int king, MoveList& out);
void generateKingMovesWhite(const BoardState& st, int king, MoveList& out);
void generateMovesToSquareBlack(const BoardState& st, int to, ScoredMove*& out, PieceSet mask);
void generateMovesToSquareWhite(const BoardState& st, int to, ScoredMove*& out, PieceSet mask);
void addPieceMoveBlack(int kind, const BoardState& st, Piece p, int to, Piece cell, MoveList& out);
void addPieceMoveWhite(int kind, const BoardState& st, Piece p, int to, Piece cell, MoveList& out);
void addQuietPieceMoveBlack(int kind, const BoardState& st, Piece p, int to, Piece cell, ScoredMove*& out);
void addQuietPieceMoveWhite(int kind, const BoardState& st, Piece p, int to, Piece cell, ScoredMove*& out);

// For moves that did not come from a generator (table, killer, principal
// variation), after the plausibility test: drops are safe, a king may not
// step onto a square the opponent reaches, a pinned piece must keep its line.
bool isSafeMove(const BoardState& st, Move move);

}  // namespace vek
