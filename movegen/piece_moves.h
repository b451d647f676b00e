// One piece's moves walked by direction pairs (each direction followed by its
// opposite: UL/DR, UR/DL, U/D, L/R), then the knight jumps, under the
// promotion class of its square. Shared by the search generators and the
// check generators, which skip the pairs of excluded lines.
#pragma once

#include "movegen/primitives.h"

namespace vek {

// Line classes: a direction and its opposite share one (UL/DR 0, U/D 1,
// UR/DL 2, L/R 3); knight jumps stand on no line.
inline constexpr uint32_t NO_LINES = 0;
inline constexpr uint32_t JUMPS = 1u << 4;
inline constexpr uint32_t FILE_LINE = 1u << 1;

constexpr uint32_t lineBit(int lineClass) { return lineClass < 4 ? 1u << lineClass : JUMPS; }
// Everything a piece pinned on this line may not use.
constexpr uint32_t allLinesBut(int lineClass) { return 0x1fu & ~lineBit(lineClass); }
// Line class of a direction code; long directions share their step's class.
constexpr int directionLineClass(int d) { return (d >= LONG_UL ? d - LONG_UL : d) & 0xb; }

// Promoted pawns, lances, knights and silvers move as golds.
constexpr Ptype movementPtype(int kind) { return kind >= PPAWN && kind <= PSILVER ? GOLD : Ptype(kind); }

constexpr bool isForward(int d) { return d <= UR; }

inline constexpr Direction DIRECTION_PAIR_ORDER[4] = {UL, UR, U, L};

// `promotion` is the piece's promotion class (0 for kinds that never
// promote). Quiet: only empty destinations, never a promotion; a ray's end is
// never taken.
template <Side S, bool Quiet, typename Out>
void pieceDirections(const BoardState& st, Piece p, int promotion, uint32_t excluded, Out*& out) {
    const int from = p.square();
    const uint32_t mask = PTYPE_DIRECTION_MASK[movementPtype(p.ptype())];
    const PtypeO mover = p.ptypeO();
    const int c = promotion;

    auto step = [&](int d) {
        const int to = from + sideOffset<S>(d);
        const Piece cell = st.board[to];
        if constexpr (Quiet) {
            if (cell.isEmpty() && c != 3) emit(out, moveWord(from, to, mover, 0, false));
        } else {
            if (!canEnter<S>(cell)) return;
            const uint32_t captured = capturedBits(cell);
            if (c >= 2 || (c == 1 && isForward(d))) {
                emit(out, moveWord(from, to, mover, captured, true));
                if (c != 3) emit(out, moveWord(from, to, mover, captured, false));
            } else {
                emit(out, moveWord(from, to, mover, captured, false));
            }
        }
    };

    auto ray = [&](int d) {
        const int absolute = S == BLACK ? d : d ^ 4;
        const int delta = sideOffset<S>(d);
        const int end = st.longRayEnd[p.number() - FIRST_LONG_PIECE][absolute / 2];
        // The first squares of a forward ray stay outside the zone when the
        // piece stands outside it; everywhere promotes from inside it.
        const int plainSquares = c == 1 && isForward(d) ? relativeRankOf<S>(from) - 4 : c == 2 ? 0 : 9;
        int i = 0;
        if constexpr (Quiet) {
            for (int t = from + delta; t != end && i < plainSquares; t += delta, ++i)
                emit(out, moveWord(from, t, mover, 0, false));
        } else {
            for (int t = from + delta; t != end; t += delta, ++i) emit(out, moveWord(from, t, mover, 0, i >= plainSquares));
            const Piece cell = st.board[end];
            if (isOpponentPiece<S>(cell)) emit(out, moveWord(from, end, mover, capturedBits(cell), i >= plainSquares));
        }
    };

    for (int d : DIRECTION_PAIR_ORDER) {
        if (excluded & lineBit(d)) continue;
        const int o = d ^ 4;
        if (mask & (1u << d)) step(d);
        if (mask & (1u << o)) step(o);
        if (mask & (1u << (d + 16))) ray(d);
        if (mask & (1u << (o + 16))) ray(o);
    }
    if (excluded & JUMPS) return;
    if (mask & (1u << UUL)) step(UUL);
    if (mask & (1u << UUR)) step(UUR);
}

// Every (or every quiet) move of one piece other than the king by its
// movement kind, skipping the direction pairs of excluded lines; a pawn or
// lance moves only along its file.
template <Side S, bool Quiet, typename Out>
void pieceMovesByKind(const BoardState& st, Piece p, uint32_t excluded, Out*& out) {
    const int kind = p.ptype(), from = p.square();
    switch (kind) {
        case PAWN:
            if (excluded & FILE_LINE) return;
            if constexpr (Quiet) quietPawnStep<S>(st, from, out); else pawnStep<S>(st, from, out);
            return;
        case LANCE:
            if (excluded & FILE_LINE) return;
            if constexpr (Quiet) quietLanceMoves<S>(st, p, from, out); else lanceMoves<S>(st, p, from, out);
            return;
        case KNIGHT:
        case SILVER:
        case BISHOP:
        case ROOK:
            pieceDirections<S, Quiet>(st, p, promotionClass(S, kind, from), excluded, out);
            return;
        default:
            pieceDirections<S, Quiet>(st, p, 0, excluded, out);
    }
}

}  // namespace vek
