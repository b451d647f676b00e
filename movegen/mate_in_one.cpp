#include "movegen/mate_in_one.h"

#include <bit>

#include "board/tables.h"
#include "movegen/mate_tables.h"
#include "movegen/primitives.h"

namespace vek {

// S is always the attacker. N[c] is the defender king's neighbour in
// direction c of the defender's frame.
namespace {

// Direction code of the line from one square to another (NO_DIRECTION when
// they are not aligned).
inline int direction(int from, int to) { return DIRECTION_BY_DIFFERENCE[differenceIndex(from, to)]; }

// N[c] of the king of S's opponent.
template <Side S>
inline int neighbour(int king, int c) {
    return king + sideOffset(opponent(S), c);
}

template <Side S>
inline bool isOwnPiece(Piece cell) {
    return cell.isPiece() && cell.owner() == S;
}

template <Side S>
inline bool emptyOrOwn(Piece cell) {
    return cell.isEmpty() || isOwnPiece<S>(cell);
}

// A drop on `to` cuts no long ray that alone guards one of the blocked
// neighbours (those aligned with `to` that the dropped piece does not reach).
template <Side S>
bool dropKeepsGuards(const BoardState& st, int king, int to, uint32_t blocked) {
    const PieceSet longs = effectLongPieces(st.effects[to]) & st.onBoard[sideIndex(S)];
    if (!blocked || !longs) return true;
    for (; blocked; blocked &= blocked - 1) {
        const int square = neighbour<S>(king, std::countr_zero(blocked));
        // Two guards: the drop can cut at most one of them.
        if (st.countOf(S, square) >= 2) continue;
        const PieceSet guards = longs & effectPieces(st.effects[square]);
        if (!guards) continue;
        const int l = lowestBit(guards);
        if (direction(to, square) == direction(st.pieces[l].square(), to)) return false;
    }
    return true;
}

// Whether `mover`, arriving on N[c] = `to` as `kind`, mates; writes the move.
template <Side S>
bool verifyMateMove(const BoardState& st, int king, KingNeighbourhoodInfo info, int c, int to, Piece mover, int kind,
                    Move& out) {
    constexpr int si = sideIndex(S);
    const PieceSet own = st.onBoard[si];
    const int from = mover.square();
    const int n = mover.number();

    // A dragon diagonally next to the king reaches the far neighbours along
    // its rank and file through S1; a piece on S1 stops that ray, and when the
    // dragon came from beyond S1 it also frees a piece it was pinning there.
    if (kind == PROOK && (c & 1) == 0) {
        auto farSideFails = [&](int s1, int pinningOrigin) {
            const Piece blocker = st.board[s1];
            if (blocker.isEmpty()) return false;
            const int s2 = 2 * s1 - to;
            if (emptyOrOwn<S>(st.board[s2]) && !(effectPieces(st.effects[s2]) & own & ~pieceBit(n))) return true;
            return from == pinningOrigin && (effectPieces(st.effects[to]) & pieceBit(blocker.number()));
        };
        const int onKingFile = makeSquare(fileOf(king), rankOf(to));
        const int onKingRank = makeSquare(fileOf(to), rankOf(king));
        if (farSideFails(onKingFile, 2 * onKingFile - king)) return false;
        if (farSideFails(onKingRank, 2 * onKingRank - king)) return false;
    }

    // The neighbours the piece on `to` does not reach must stay guarded without
    // the mover's old effects and without rays the mover now cuts at `to`.
    const uint32_t open = neighbourFacts(info, NEIGHBOUR_NOT_OWN);
    for (uint32_t rest = uint32_t(MATE_IN_ONE_TABLES.checkCoverMask[kind][c]) & open; rest; rest &= rest - 1) {
        const int square = neighbour<S>(king, std::countr_zero(rest));
        const SquareEffect e = st.effects[square];
        int guards = st.countOf(S, square) - int((e >> n) & 1);
        if (guards == 0) return false;
        PieceSet longs = effectLongPieces(st.effects[to]) & own & effectPieces(e) & ~pieceBit(n);
        while (longs) {
            const int l = popLowestPiece(longs);
            if (direction(st.pieces[l].square(), to) == direction(to, square) && --guards == 0) return false;
        }
    }

    if (st.pinned[si] & pieceBit(n)) {
        const int ownKing = st.kingSquare(S);
        if (direction(ownKing, to) != direction(ownKing, from)) return false;
    }

    out = moveWord(from, to, mover.ptypeO(), capturedBits(st.board[to]), kind != mover.ptype());
    return true;
}

// A knight on `to` would cut the file ray of a lance, rook or dragon behind it
// that alone guards a square next to the king.
template <Side S>
bool knightBlocksFileGuard(const BoardState& st, int to) {
    constexpr int si = sideIndex(S);
    const int ahead = to + sideOffset(S, U);
    // Lances, rooks and dragons: pieces 32-35 and 38-39.
    PieceSet guards = effectLongPieces(st.effects[to]) & effectLongPieces(st.effects[ahead]) & st.onBoard[si] &
                      (PTYPE_PIECE_MASK[LANCE] | PTYPE_PIECE_MASK[ROOK]);
    bool cut = false;
    while (guards && !cut) {
        const Piece g = st.pieces[popLowestPiece(guards)];
        // A lance's ray runs forward only; a rook or dragon must stand behind.
        cut = g.ptype() == LANCE ||
              (fileOf(g.square()) == fileOf(to) && relativeRankOf(S, g.square()) > relativeRankOf(S, to));
    }
    if (!cut) return false;
    int square = to;
    for (int i = 0; i < 3; ++i) {
        square += sideOffset(S, U);
        const Piece cell = st.board[square];
        if (!emptyOrOwn<S>(cell)) return false;  // an opponent piece or the edge
        if (st.countOf(S, square) == 1) return true;
        if (!cell.isEmpty()) return false;  // the ray stops on an own piece that keeps another guard
    }
    return false;
}

// A knight on `to` would cut the diagonal of a bishop or horse that alone
// guards N[U] or the square beyond it.
template <Side S>
bool knightBlocksDiagonalGuard(const BoardState& st, int to, int king, KingNeighbourhoodInfo info) {
    if (!(neighbourFacts(info, NEIGHBOUR_NOT_OWN) & (1u << U))) return false;
    constexpr int si = sideIndex(S);
    const int front = neighbour<S>(king, U);
    const int line = direction(to, front);
    PieceSet bishops = effectLongPieces(st.effects[to]) & effectLongPieces(st.effects[front]) & st.onBoard[si] &
                       PTYPE_PIECE_MASK[BISHOP];
    while (bishops) {
        const Piece b = st.pieces[popLowestPiece(bishops)];
        if (direction(b.square(), to) != line) continue;
        if (st.countOf(S, front) == 1) return true;
        if (!st.board[front].isEmpty()) return false;
        const int beyond = 2 * front - to;
        if (emptyOrOwn<S>(st.board[beyond]) && st.countOf(S, beyond) == 1) return true;
    }
    return false;
}

// The knight check from `to` when the king has no escape: a move of one of
// `knights` (lowest number first), else, with a knight in hand, the drop.
template <Side S, bool KnightInHand>
bool findMatingMoveTo(const BoardState& st, int king, int to, KingNeighbourhoodInfo info, Move& out,
                      PieceSet knights) {
    constexpr Side O = opponent(S);
    const Piece cell = st.board[to];
    if (!canEnter<S>(cell)) return false;
    // A pinned defender cannot take: a knight's square is on no line through the king.
    if (effectPieces(st.effects[to]) & st.onBoard[sideIndex(O)] & ~st.pinned[sideIndex(O)]) return false;
    const PieceSet movers = effectPieces(st.effects[to]) & knights;
    if (movers) {
        if (knightBlocksFileGuard<S>(st, to) || knightBlocksDiagonalGuard<S>(st, to, king, info)) return false;
        const Piece knight = st.pieces[lowestBit(movers)];
        out = moveWord(knight.square(), to, makePtypeO(S, KNIGHT), capturedBits(cell), false);
        return true;
    }
    if constexpr (KnightInHand) {
        if (cell.isEmpty() && !knightBlocksFileGuard<S>(st, to) && !knightBlocksDiagonalGuard<S>(st, to, king, info)) {
            out = Move::drop(to, makePtypeO(S, KNIGHT));
            return true;
        }
    }
    return false;
}

// The candidate scan against the king on `king` with neighbourhood word
// `info`: board moves next to the king, then knight checks, then drops next to it.
template <Side S>
bool scanMateInOne(const BoardState& st, KingNeighbourhoodInfo info, int king, Move& out) {
    constexpr Side O = opponent(S);
    constexpr int si = sideIndex(S);
    const MateInOneTables& tables = MATE_IN_ONE_TABLES;
    const PieceSet own = st.onBoard[si];
    const uint32_t escapes = neighbourFacts(info, NEIGHBOUR_ESCAPE);

    // Board moves onto attacked, undefended neighbours.
    for (uint32_t targets = neighbourFacts(info, NEIGHBOUR_UNDEFENDED); targets; targets &= targets - 1) {
        const int c = std::countr_zero(targets);
        const int to = neighbour<S>(king, c);
        const PieceSet attackers = effectPieces(st.effects[to]) & own;
        if (st.countOf(S, to) == 1) {
            // The only guard moves in; it stays guarded only by a long piece
            // of ours whose ray it was stopping.
            const int n = lowestBit(attackers);
            if (st.pieces[n].ptype() == KNIGHT) continue;
            const int behind = st.longSource[n][direction(st.pieces[n].square(), to)];
            if (behind == NO_LONG_SOURCE || !(own & pieceBit(behind))) continue;
        }
        PieceSet movers = attackers & ~KINGS_MASK;
        while (movers) {
            const int n = popLowestPiece(movers);
            const Piece p = st.pieces[n];
            const int kind = p.ptype();
            const int from = p.square();
            // An opponent slider behind the mover would guard `to` once it leaves.
            if (kind != KNIGHT) {
                const int behind = st.longSource[n][direction(from, to)];
                if (behind != NO_LONG_SOURCE && (st.onBoard[sideIndex(O)] & pieceBit(behind))) continue;
            }
            auto tryKind = [&](int k) {
                return ((escapes | NOT_CHECKING_BIT) & uint32_t(tables.checkCoverMask[k][c])) == 0 &&
                       verifyMateMove<S>(st, king, info, c, to, p, k, out);
            };
            if (mayPromote(S, kind, from, to)) {
                if (tryKind(promote(kind))) return true;
                if ((kind == LANCE || kind == KNIGHT || kind == SILVER) && tryKind(kind)) return true;
            } else if (tryKind(kind)) {
                return true;
            }
        }
    }

    // Knight checks, which nothing can block: only when the king cannot move.
    if (escapes == 0) {
        const PieceSet knights = own & PTYPE_PIECE_MASK[KNIGHT] & ~st.promoted & ~st.pinned[si];
        const bool inHand = st.handCount[si][KNIGHT - 8] != 0;
        for (int d : {UUR, UUL}) {
            const int to = king - sideOffset(S, d);
            if (!isOnBoard(to)) continue;
            if (inHand ? findMatingMoveTo<S, true>(st, king, to, info, out, knights)
                       : findMatingMoveTo<S, false>(st, king, to, info, out, knights))
                return true;
        }
    }

    // Drops next to the king.
    const uint32_t candidates = neighbourFacts(info, NEIGHBOUR_EMPTY_UNDEFENDED);
    if (!candidates) return false;
    uint32_t hand = 0;
    for (int k = GOLD; k <= ROOK; ++k)
        if (st.handCount[si][k - 8]) hand |= 1u << (k - 8);
    const uint32_t open = neighbourFacts(info, NEIGHBOUR_NOT_OWN);
    for (uint32_t kinds = tables.dropMateKinds[candidates + 256 * escapes] & hand; kinds; kinds &= kinds - 1) {
        const int kind = KING + std::countr_zero(kinds);
        for (uint32_t dirs = tables.dropCheckDirections[escapes][kind] & candidates; dirs; dirs &= dirs - 1) {
            const int c = std::countr_zero(dirs);
            const int to = neighbour<S>(king, c);
            if (dropKeepsGuards<S>(st, king, to, tables.dropBlockedNeighbours[kind][c] & open)) {
                out = Move::drop(to, makePtypeO(S, kind));
                return true;
            }
        }
    }
    return false;
}

template <Side S>
bool findMateInOneFor(const BoardState& st, Move& out) {
    constexpr Side O = opponent(S);
    if (!st.hasKing(O)) return false;
    return scanMateInOne<S>(st, st.kingNeighbourhood[sideIndex(O)], st.kingSquare(O), out);
}

}  // namespace

bool findMateInOne(const BoardState& st, Move& out) {
    return st.sideToMove == BLACK ? findMateInOneFor<BLACK>(st, out) : findMateInOneFor<WHITE>(st, out);
}

}  // namespace vek
