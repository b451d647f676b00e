/*
 * Writes the side to move's moves into the caller's buffer, which must have room for them, and
 * returns the new end. Each public function turns the side to move into a template argument, and
 * the helpers below it advance one shared output pointer. Out of check, piece moves honour pins by
 * excluding lines, while captures start from the attacked victims and find the movers in the
 * effect records. In check, the answers are built around the square of the single checker, or are
 * king moves alone when there are two.
 */
#include "movegen/move_generators.h"

#include <cassert>
#include <iterator>

#include "movegen/piece_moves.h"
#include "movegen/primitives.h"

namespace vek {

namespace {

constexpr Ptype GENERATION_PTYPE_ORDER[7] = {PAWN, LANCE, KNIGHT, SILVER, GOLD, BISHOP, ROOK};
// Gold is left out because it never promotes; this order serves only the non-capturing promotions.
constexpr Ptype PROMOTION_PTYPE_ORDER[6] = {PAWN, ROOK, BISHOP, LANCE, KNIGHT, SILVER};
constexpr Direction FORWARD_DIRECTIONS[8] = {UL, U, UR, UUL, UUR, LONG_UL, LONG_U, LONG_UR};
constexpr Direction ALL_DIRECTIONS[18] = {UL, U, UR, L, R, DL, D, DR, UUL, UUR,
                                          LONG_UL, LONG_U, LONG_UR,    LONG_L, LONG_R, LONG_DL, LONG_D, LONG_DR};

// All (or the quiet) moves of one piece of the side, pins respected.
template <Side S, bool Quiet>
void pieceMoves(const BoardState& st, Piece p, ScoredMove*& out) {
    const int kind = p.ptype();
    const int from = p.square();
    uint32_t excluded = NO_LINES;
    if (st.pinned[sideIndex(S)] & pieceBit(p.number())) {
        // A knight's jump stays on no line through its king, so a pinned knight has no move, while
        // other kinds may still slide along the pin.
        if (kind == KNIGHT) return;
        excluded = allLinesBut(lineClass(st.kingSquare(S), from));
    }
    pieceMovesByKind<S, Quiet>(st, p, excluded, out);
}

template <Side S, bool Quiet>
void pieceLoop(const BoardState& st, ScoredMove*& out) {
    // The masks select by piece number, so a promoted piece is visited with its base kind: a
    // dragon comes up under ROOK.
    for (Ptype kind : GENERATION_PTYPE_ORDER)
        forEachPiece(st.onBoard[sideIndex(S)] & PTYPE_PIECE_MASK[kind],
                     [&](int n) { pieceMoves<S, Quiet>(st, st.pieces[n], out); });
}

template <Side S>
ScoredMove* allMoves(const BoardState& st, ScoredMove* out) {
    pieceLoop<S, false>(st, out);
    kingMoves<S>(st, st.kingSquare(S), out);
    generateDrops<S>(st, out);
    return out;
}

template <Side S>
ScoredMove* nonCaptures(const BoardState& st, ScoredMove* out) {
    pieceLoop<S, true>(st, out);
    kingMoves<S>(st, st.kingSquare(S), out, true);
    generateDrops<S>(st, out);
    return out;
}

// Promoting moves onto empty squares of one unpromoted piece.
template <Side S>
void quietPromotions(const BoardState& st, Piece p, ScoredMove*& out) {
    const int kind = p.ptype();
    const int from = p.square();
    // Class 1: only the forward moves can enter the zone.
    const int c = promotionClass(S, kind, from);
    if (c == 0) return;
    const Direction* list = c >= 2 ? ALL_DIRECTIONS : FORWARD_DIRECTIONS;
    const int count = c >= 2 ? std::size(ALL_DIRECTIONS) : std::size(FORWARD_DIRECTIONS);
    const bool fromZone = c >= 2;
    // The set for a pinned piece still contains JUMPS, so a pinned knight is skipped without a
    // test of its own. For a pin along a file (class 1) it is 0x1f & ~2 = 0x1d.
    const uint32_t excluded =
        st.pinned[sideIndex(S)] & pieceBit(p.number()) ? allLinesBut(lineClass(st.kingSquare(S), from)) : NO_LINES;
    const uint32_t mask = PTYPE_DIRECTION_MASK[kind];
    const PtypeO mover = p.ptypeO();
    for (int i = 0; i < count; ++i) {
        const int d = list[i];
        if (!(mask & (1u << d))) continue;
        if (excluded & lineBit(directionLineClass(d))) continue;
        if (!isLongDirection(d)) {
            const int to = from + sideOffset(S, d);
            if (st.board[to].isEmpty()) emit(out, moveWord(from, to, mover, 0, true));
            continue;
        }
        // Long directions are numbered LONG_UL above their unit steps, so LONG_U gives U. The
        // offset is taken in the side's frame, but rayEnd wants the absolute direction.
        const int own = d - LONG_UL;
        const int delta = sideOffset(S, own);
        const int end = st.rayEnd(p.number(), absoluteDirection(S, own));
        if (fromZone) {
            for (int t = from + delta; t != end; t += delta) emit(out, moveWord(from, t, mover, 0, true));
        } else {
            // Entering from outside, only the far squares of the ray promote, so the walk runs
            // back from the end and stops at the first that does not. A rook on relative rank 6
            // whose ray ends at a piece on rank 1 gets ranks 2 and 3, then stops at 4.
            for (int t = end - delta; t != from && (promotionVariants(S, kind, from, t) & PROMOTING_MOVE); t -= delta)
                emit(out, moveWord(from, t, mover, 0, true));
        }
    }
}

template <Side S>
ScoredMove* captures(const BoardState& st, ScoredMove* out) {
    constexpr int si = sideIndex(S), oi = sideIndex(opponent(S));
    forEachPiece(st.effectedPieces[si] & st.onBoard[oi], [&](int victim) {
        const int to = st.pieces[victim].square();
        // The king stays among the attackers, since no kingMoves call follows to write its
        // captures.
        movesToSquare<S>(st, to, out, st.onBoard[si] & effectPieces(st.effects[to]));
    });
    for (Ptype kind : PROMOTION_PTYPE_ORDER)
        forEachPiece(st.onBoard[si] & PTYPE_PIECE_MASK[kind], [&](int n) {
            const Piece p = st.pieces[n];
            // The mask also holds promoted pieces of this family, which cannot promote again.
            if (p.ptype() == kind) quietPromotions<S>(st, p, out);
        });
    return out;
}

template <Side S, typename Out>
Out* evasions(const BoardState& st, Out* out) {
    constexpr Side O = opponent(S);
    constexpr int si = sideIndex(S);
    const int king = st.kingSquare(S);
    assert(st.countOf(O, king) != 0 && "evasions asked for without a check");
    if (st.countOf(O, king) >= 2) {
        kingMoves<S>(st, king, out);
        return out;
    }
    // With exactly one checker the lowest bit is the whole set; without a check the set would be
    // empty, hence the assert.
    const int checker = lowestBit(effectPieces(st.effects[king]) & st.onBoard[sideIndex(O)]);
    const int at = st.pieces[checker].square();
    // The king is removed because kingMoves writes its capture of the checker too.
    const PieceSet mine = st.onBoard[si] & ~KINGS_MASK;
    movesToSquare<S>(st, at, out, mine & effectPieces(st.effects[at]));
    kingMoves<S>(st, king, out);

    // Interpose between a distant slider and the king. A knight or an adjacent
    // checker leaves no square between (a knight's step here is 0).
    const int u = UNIT_STEP_BY_DIFFERENCE[differenceIndex(king, at)];
    if (u == 0) return out;
    for (int v = king + u, i = 0; v != at && i < 8; v += u, ++i) {
        movesToSquare<S>(st, v, out, mine & effectPieces(st.effects[v]));
        const int r = relativeRankOf(S, v);
        for (Ptype kind : GENERATION_PTYPE_ORDER) {
            // A drop must leave the piece a move from its square, so ranks beyond the kind's limit
            // are skipped.
            if (st.handCount[si][kind - 8] == 0 || farthestAllowedRank(kind) > r) continue;
            // A nonzero entry means the side already has an unpromoted pawn on this file, and a
            // second may not be dropped there.
            if (kind == PAWN && st.pawnSquare[si][fileOf(v)] != 0) continue;
            emit(out, Move::drop(v, makePtypeO(S, kind)));
        }
    }
    return out;
}

}  // namespace

ScoredMove* generateCaptures(const BoardState& st, ScoredMove* first) {
    return st.sideToMove == BLACK ? captures<BLACK>(st, first) : captures<WHITE>(st, first);
}

ScoredMove* generateNonCaptures(const BoardState& st, ScoredMove* first) {
    return st.sideToMove == BLACK ? nonCaptures<BLACK>(st, first) : nonCaptures<WHITE>(st, first);
}

ScoredMove* generateEvasions(const BoardState& st, ScoredMove* first) {
    return st.sideToMove == BLACK ? evasions<BLACK>(st, first) : evasions<WHITE>(st, first);
}

MoveList generateEvasionMoves(const BoardState& st, MoveList first) {
    return st.sideToMove == BLACK ? evasions<BLACK>(st, first) : evasions<WHITE>(st, first);
}

ScoredMove* generateAllMoves(const BoardState& st, ScoredMove* first) {
    return st.sideToMove == BLACK ? allMoves<BLACK>(st, first) : allMoves<WHITE>(st, first);
}

ScoredMove* generateLegalMoves(const BoardState& st, ScoredMove* first) {
    return inCheck(st) ? generateEvasions(st, first) : generateAllMoves(st, first);
}

}  // namespace vek
