// One piece's moves walked by direction pairs (each direction followed by its
// opposite: UL/DR, UR/DL, U/D, L/R), then the knight jumps, under the
// promotion class of its square. The walker is specialised by movement kind,
// so only the kind's own directions are visited. Shared by the search
// generators and the check generators, which skip the pairs of excluded lines.
#pragma once

#include <type_traits>

#include "movegen/primitives.h"

namespace vek {

// Line sets: bit l for line class l (UL/DR 0, U/D 1, UR/DL 2, L/R 3) and
// JUMPS for the knight jumps, which stand on no line.
inline constexpr uint32_t NO_LINES = 0;
inline constexpr uint32_t JUMPS = 1u << 4;
inline constexpr uint32_t FILE_LINE = 1u << directionLineClass(U);

constexpr uint32_t lineBit(int lineClass) { return lineClass < 4 ? 1u << lineClass : JUMPS; }
// Everything a piece pinned on this line may not use.
constexpr uint32_t allLinesBut(int lineClass) { return 0x1fu & ~lineBit(lineClass); }

// Promoted pawns, lances, knights and silvers move as golds.
constexpr Ptype movementPtype(int kind) { return kind >= PPAWN && kind <= PSILVER ? GOLD : Ptype(kind); }

constexpr bool isForward(int d) { return d <= UR; }

// `promotion` is the piece's promotion class (0 for kinds that never
// promote). Quiet: only empty destinations, never a promotion; a ray's end is
// never taken.
template <Side S, bool Quiet, Ptype Kind, typename Out>
void pieceDirections(const BoardState& st, Piece p, int promotion, uint32_t excluded, Out*& out) {
    constexpr uint32_t mask = PTYPE_DIRECTION_MASK[Kind];
    const int from = p.square();
    const PtypeO mover = p.ptypeO();
    const int c = canPromote(Kind) ? promotion : 0;

    auto step = [&](int d) {
        const int to = from + sideOffset(S, d);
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
        const int delta = sideOffset(S, d);
        const int end = st.rayEnd(p.number(), absoluteDirection(S, d));
        // The first squares of a forward ray stay outside the zone when the
        // piece stands outside it; everywhere promotes from inside it.
        const int plainSquares = c == 1 && isForward(d) ? relativeRankOf(S, from) - 4 : c == 2 ? 0 : 9;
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

    // One direction pair; D is a compile-time direction, so the kind's mask
    // decides at compile time which of the four moves exist.
    auto pair = [&](auto direction) {
        constexpr int d = decltype(direction)::value, o = oppositeDirection(d);
        constexpr uint32_t used = mask & ((1u << d) | (1u << o) | (1u << (d + LONG_UL)) | (1u << (o + LONG_UL)));
        if constexpr (used != 0) {
            if (excluded & lineBit(directionLineClass(d))) return;
            if constexpr ((mask >> d) & 1) step(d);
            if constexpr ((mask >> o) & 1) step(o);
            if constexpr ((mask >> (d + LONG_UL)) & 1) ray(d);
            if constexpr ((mask >> (o + LONG_UL)) & 1) ray(o);
        }
    };
    pair(std::integral_constant<int, UL>{});
    pair(std::integral_constant<int, UR>{});
    pair(std::integral_constant<int, U>{});
    pair(std::integral_constant<int, L>{});
    if constexpr ((mask >> UUL) & 1) {
        static_assert((mask >> UUR) & 1);
        if (excluded & JUMPS) return;
        step(UUL);
        step(UUR);
    }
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
        case KNIGHT: return pieceDirections<S, Quiet, KNIGHT>(st, p, promotionClass(S, KNIGHT, from), excluded, out);
        case SILVER: return pieceDirections<S, Quiet, SILVER>(st, p, promotionClass(S, SILVER, from), excluded, out);
        case BISHOP: return pieceDirections<S, Quiet, BISHOP>(st, p, promotionClass(S, BISHOP, from), excluded, out);
        case ROOK: return pieceDirections<S, Quiet, ROOK>(st, p, promotionClass(S, ROOK, from), excluded, out);
        case PBISHOP: return pieceDirections<S, Quiet, PBISHOP>(st, p, 0, excluded, out);
        case PROOK: return pieceDirections<S, Quiet, PROOK>(st, p, 0, excluded, out);
        case KING: return pieceDirections<S, Quiet, KING>(st, p, 0, excluded, out);
        default: return pieceDirections<S, Quiet, GOLD>(st, p, 0, excluded, out);  // golds and the promoted minors
    }
}

}  // namespace vek
