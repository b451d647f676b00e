// Building blocks of every generator: one pawn step, one lance, all drops,
// the king's moves, moves onto one square, one piece's move onto a square.
// They read a board state and append through a cursor without checking for
// room, sorting or scoring; none looks at whose turn it is.
#pragma once

#include "board/board_state.h"
#include "board/tables.h"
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
    const unsigned variants = promotionVariants(S, kind, from, to);
    if (variants & PROMOTING_MOVE) emit(out, moveWord(from, to, mover, captured, true));
    if (variants & PLAIN_MOVE) emit(out, moveWord(from, to, mover, captured, false));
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
    addWithVariants<S>(out, PAWN, from, to, capturedBits(cell));
}

template <Side S, typename Out>
inline void quietPawnStep(const BoardState& st, int from, Out*& out) {
    const int to = S == BLACK ? from - 1 : from + 1;
    if (st.board[to].isEmpty() && (promotionVariants(S, PAWN, from, to) & PLAIN_MOVE))
        emit(out, moveWord(from, to, makePtypeO(S, PAWN), 0, false));
}

template <Side S>
inline int lanceRayEnd(const BoardState& st, Piece lance) {
    return st.rayEnd(lance.number(), absoluteDirection(S, U));
}

// The capture at the ray end, then the empty squares farthest first.
template <Side S, typename Out>
inline void lanceMoves(const BoardState& st, Piece lance, int from, Out*& out) {
    const int step = sideOffset(S, U);
    const int end = lanceRayEnd<S>(st, lance);
    const Piece cell = st.board[end];
    if (isOpponentPiece<S>(cell)) addWithVariants<S>(out, LANCE, from, end, capturedBits(cell));
    for (int t = end - step; t != from; t -= step) addWithVariants<S>(out, LANCE, from, t, 0);
}

template <Side S, typename Out>
inline void quietLanceMoves(const BoardState& st, Piece lance, int from, Out*& out) {
    const PtypeO mover = makePtypeO(S, LANCE);
    const int step = sideOffset(S, U);
    for (int t = lanceRayEnd<S>(st, lance) - step; t != from; t -= step)
        if (promotionVariants(S, LANCE, from, t) & PLAIN_MOVE) emit(out, moveWord(from, t, mover, 0, false));
}

// Escape squares in the bit order UL, DR, U, D, UR, DL, L, R.
template <Side S, typename Out>
inline void kingMoves(const BoardState& st, int king, Out*& out, bool quietOnly = false) {
    static constexpr int ORDER[8] = {UL, DR, U, D, UR, DL, L, R};
    const uint32_t escapes = st.kingNeighbours(S, NEIGHBOUR_ESCAPE);
    if (!escapes) return;
    const PtypeO mover = makePtypeO(S, KING);
    for (int d : ORDER) {
        if (!((escapes >> d) & 1)) continue;
        const int to = king + sideOffset(S, d);
        const Piece cell = st.board[to];
        if (quietOnly && !cell.isEmpty()) continue;
        emit(out, moveWord(king, to, mover, capturedBits(cell), false));
    }
}

// Every drop of the side: files 9 to 1, within a file relative ranks 1, 2,
// then 3 to 9, each square's kinds in hand order.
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

// The plain move of one piece onto an empty square it reaches, when the
// policy writes it; captures and promotions come from elsewhere.
template <Side S, typename Out>
inline void quietPieceMoveTo(int kind, const BoardState& st, Piece p, int to, Piece cell, Out*& out) {
    if (!cell.isEmpty()) return;
    if (kind == KING) {
        if (st.countOf(opponent(S), to) == 0) emit(out, moveWord(p.square(), to, makePtypeO(S, KING), 0, false));
        return;
    }
    if (!pinAllows<S>(st, p.number(), p.square(), to) || !(promotionVariants(S, kind, p.square(), to) & PLAIN_MOVE))
        return;
    emit(out, moveWord(p.square(), to, makePtypeO(S, kind), 0, false));
}

// For moves that did not come from a generator (table, killer, principal
// variation), after the plausibility test: drops are safe, a king may not
// step onto a square the opponent reaches, a pinned piece must keep its line.
bool isSafeMove(const BoardState& st, Move move);

}  // namespace vek
