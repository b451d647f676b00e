#include "eval/king_threats.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdlib>
#include <iostream>

#include "board/position_text.h"
#include "board/printers.h"
#include "board/tables.h"
#include "eval/evaluation_tables.h"
#include "eval/feature_squares.h"

namespace vek {

void setUpKnightForkTable(const Weights& weights) { setUpKindPairTable(weights, evalTables().knightForkTable); }

namespace {

constexpr PieceSet KNIGHTS = PTYPE_PIECE_MASK[KNIGHT];
constexpr PieceSet LANCES = PTYPE_PIECE_MASK[LANCE];
constexpr PieceSet BISHOPS = PTYPE_PIECE_MASK[BISHOP];
constexpr PieceSet ROOKS = PTYPE_PIECE_MASK[ROOK];
// Silvers, golds, kings, bishops and rooks, promoted or not.
constexpr PieceSet FORK_PIECES =
    PTYPE_PIECE_MASK[SILVER] | PTYPE_PIECE_MASK[GOLD] | PTYPE_PIECE_MASK[KING] | BISHOPS | ROOKS;

template <Side S>
int handCountOf(const BoardState& st, Ptype kind) {
    return st.handCount[sideIndex(S)][kind - 8];
}

template <Side S>
constexpr bool holdsPieceOf(Piece w) {
    return w.isPiece() && w.owner() == S;
}

}  // namespace

// ---- Knight forks ----

template <Side S>
bool knightAccess(const BoardState& st) {
    constexpr Side O = opponent(S);
    if (handCountOf<S>(st, KNIGHT)) return true;
    const PieceSet looseKnights = st.onBoard[sideIndex(O)] & KNIGHTS & ~st.effectedPieces[sideIndex(O)];
    return (looseKnights & st.effectedPieces[sideIndex(S)]) != 0;
}

template <Side F>
StageValuesPair knightForkSquares(const BoardState& st, bool forkerHasKnightInHand, SquareSet& set) {
    set = {};
    StageValuesPair result{};
    const int h = forkerHasKnightInHand ? 0 : 1;
    PieceSet byRank[10] = {};
    forEachPiece(st.onBoard[sideIndex(F)] & FORK_PIECES,
                 [&](int n) { byRank[rankOf(st.pieces[n].square())] |= pieceBit(n); });
    // The opponent's knight jumps two ranks towards F's side.
    constexpr int jump = F == BLACK ? -2 : 2;
    for (int rank = F == BLACK ? 3 : 1; rank <= (F == BLACK ? 9 : 7); ++rank) {
        PieceSet pieces = byRank[rank];
        while (pieces) {
            const Piece a = st.pieces[popLowestPiece(pieces)];
            forEachPiece(pieces, [&](int n) {
                const Piece b = st.pieces[n];
                if (std::abs(fileOf(a.square()) - fileOf(b.square())) != 2) return;
                const int s = makeSquare((fileOf(a.square()) + fileOf(b.square())) / 2, rank + jump);
                set |= SINGLE_SQUARE_SET[s];
                if (!st.board[s].isEmpty() || st.countOf(F, s) != 0) return;
                addForkPair<F>(result, evalTables().knightForkTable[256 * h + 16 * a.ptype() + b.ptype()]);
            });
        }
    }
    return result;
}

namespace {

// Both sets, forks against BLACK first: each one whose forking side has
// knight access is filled and valued by forks<F>(forker's knight in hand,
// set), the other marked not computed.
template <typename Forks>
StageValuesPair forksOfBothSides(const BoardState& st, SquareSet sets[2], Forks&& forks) {
    StageValuesPair result{};
    if (knightAccess<WHITE>(st))
        result += forks.template operator()<BLACK>(handCountOf<WHITE>(st, KNIGHT) != 0, sets[1]);
    else
        sets[1] = NOT_COMPUTED_SQUARE_SET;
    if (knightAccess<BLACK>(st))
        result += forks.template operator()<WHITE>(handCountOf<BLACK>(st, KNIGHT) != 0, sets[0]);
    else
        sets[0] = NOT_COMPUTED_SQUARE_SET;
    return result;
}

// The partner squares of a fork square s against F: P1 = s + FIRST, P2 = s +
// SECOND, on one rank two files apart, the rank an opponent knight on s
// attacks.
template <Side F>
constexpr int FIRST_PARTNER = F == BLACK ? -14 : 14;
template <Side F>
constexpr int SECOND_PARTNER = F == BLACK ? 18 : -18;

template <Side F>
bool holdsForkPieceOf(Piece w) {
    return holdsPieceOf<F>(w) && (pieceBit(w.number()) & FORK_PIECES);
}

// A piece of F on q (on a rank that has fork squares) is a partner of these two.
template <Side F>
SquareSet forkSquaresOfPartner(int q) {
    return SINGLE_SQUARE_SET[q - FIRST_PARTNER<F>] | SINGLE_SQUARE_SET[q - SECOND_PARTNER<F>];
}

template <Side F>
bool onForkPartnerRank(int q) {
    return F == BLACK ? rankOf(q) >= 3 : rankOf(q) <= 7;
}

// A fork square lies midway between its partners, two ranks towards F's
// far side, where an opponent knight jumps to reach both.
template <Side F>
constexpr int KNIGHT_RANK_STEP = F == BLACK ? -2 : 2;

// The fork squares that F's fork piece now on q makes with the pieces two
// files away on its rank.
template <Side F>
SquareSet forkSquaresMadeBy(const BoardState& st, int q) {
    SquareSet made{};
    auto pairWith = [&](int other) {
        if (holdsForkPieceOf<F>(st.board[other])) made |= SINGLE_SQUARE_SET[(q + other) / 2 + KNIGHT_RANK_STEP<F>];
    };
    if (fileOf(q) <= 7) pairWith(q + 32);
    if (fileOf(q) >= 3) pairWith(q - 32);
    return made;
}

constexpr bool isComputed(SquareSet set) { return set.high != NOT_COMPUTED_SQUARE_SET.high; }

void writeCell(std::ostream& os, Piece w) {
    if (w.isPiece())
        os << w;
    else if (w == PIECE_EMPTY)
        os << "PIECE_EMPTY";
    else if (w == PIECE_EDGE)
        os << "PIECE_Ptype::EDGE";
    else
        os << "unkown piece?!";
}

// A kept set after a move by M: F's fork pieces changed only where M moved
// its own piece or took one of F's.
template <Side F, Side M>
void keepForkSquares(const BoardState& st, Move move, SquareSet& set) {
    const int to = move.to();
    if constexpr (F == M) {
        if (!move.isDrop() && onForkPartnerRank<F>(move.from())) set &= ~forkSquaresOfPartner<F>(move.from());
        if (onForkPartnerRank<F>(to) && holdsForkPieceOf<F>(st.board[to])) set |= forkSquaresMadeBy<F>(st, to);
    } else {
        if (move.isCapture() && onForkPartnerRank<F>(to)) set &= ~forkSquaresOfPartner<F>(to);
    }
}

// The set against F after a move by M: rebuilt when it was not computed,
// else kept square by square; and its value.
template <Side F, Side M>
StageValuesPair forkSquaresAfterMove(const BoardState& st, Move move, bool forkerHasKnightInHand, SquareSet& set) {
    if (!isComputed(set)) return knightForkSquares<F>(st, forkerHasKnightInHand, set);
    keepForkSquares<F, M>(st, move, set);
    return sumKnightForks<F>(st, forkerHasKnightInHand, set);
}

}  // namespace

template <Side F>
StageValuesPair sumKnightForks(const BoardState& st, bool forkerHasKnightInHand, SquareSet set) {
    StageValuesPair result{};
    const int h = forkerHasKnightInHand ? 0 : 1;
    set.forEachSquare([&](int s) {
        if (!st.board[s].isEmpty() || st.countOf(F, s) != 0) return;
        const Piece p1 = st.board[s + FIRST_PARTNER<F>], p2 = st.board[s + SECOND_PARTNER<F>];
        if (!holdsPieceOf<F>(p1) || !holdsPieceOf<F>(p2)) {
            std::cerr << static_cast<const SimpleState&>(st) << (F == BLACK ? "+" : "-") << ' ';
            writeCell(std::cerr, p1);
            std::cerr << ' ';
            writeCell(std::cerr, p2);
            std::cerr << std::endl;
        }
        addForkPair<F>(result, evalTables().knightForkTable[256 * h + 16 * p1.ptype() + p2.ptype()]);
    });
    return result;
}

StageValuesPair knightForkValue(const BoardState& st, SquareSet sets[2]) {
    return forksOfBothSides(st, sets, [&]<Side F>(bool forkerHasKnightInHand, SquareSet& set) {
        return knightForkSquares<F>(st, forkerHasKnightInHand, set);
    });
}

template <Side M>
StageValuesPair updateKnightForkValue(const BoardState& st, Move move, SquareSet sets[2]) {
    return forksOfBothSides(st, sets, [&]<Side F>(bool forkerHasKnightInHand, SquareSet& set) {
        return forkSquaresAfterMove<F, M>(st, move, forkerHasKnightInHand, set);
    });
}

// ---- Knight checks ----

template <Side S>
bool knightCheckSquareOpen(const BoardState& st) {
    constexpr Side O = opponent(S);
    const int king = st.kingSquare(S);
    const bool knightInHand = handCountOf<O>(st, KNIGHT) != 0;
    const PieceSet knights = st.onBoard[sideIndex(O)] & KNIGHTS & ~st.promoted;
    // The two squares from which an opponent knight jumps onto the king.
    for (int d : {UUL, UUR}) {
        const int s = king + sideOffset(S, d);
        if (!isOnBoard(s) || st.countOf(S, s) != 0) continue;
        const Piece w = st.board[s];
        if (w.isEmpty() && knightInHand) return true;
        if (!holdsPieceOf<O>(w) && (effectPieces(st.effects[s]) & knights)) return true;
    }
    return false;
}

StageValues knightCheckValue(const BoardState& st) {
    const EvalTables& tables = evalTables();
    StageValues v{};
    if (knightCheckSquareOpen<BLACK>(st))
        v += tables.knightCheckBase + tables.knightCheckRankTable[farSideRank(BLACK, st.kingSquare(BLACK))];
    if (knightCheckSquareOpen<WHITE>(st))
        v -= tables.knightCheckBase + tables.knightCheckRankTable[farSideRank(WHITE, st.kingSquare(WHITE))];
    return v;
}

// ---- King exposure ----

template <Side S>
int kingExposedFlag(const BoardState& st) {
    constexpr Side O = opponent(S);
    const KingNeighbourhoodInfo info = st.kingNeighbourhood[sideIndex(S)];
    if (neighbourFacts(info, NEIGHBOUR_EMPTY_UNDEFENDED)) return 1;
    const uint32_t undefended = neighbourFacts(info, NEIGHBOUR_UNDEFENDED);
    const int king = st.kingSquare(S);
    const PieceSet opponents = st.onBoard[sideIndex(O)];
    for (int c : NEIGHBOUR_SCAN_ORDER) {
        if (!((undefended >> c) & 1)) continue;
        const int n = king + sideOffset(S, c);
        if (st.countOf(O, n) >= 2) return 1;
        // A single attacker with a long piece of its own side behind it on the
        // line through n: taking it back on n would meet a second attack.
        const PieceSet attackers = effectPieces(st.effects[n]) & opponents & ~(KNIGHTS & ~st.promoted);
        for (PieceSet a = attackers; a;) {
            const int p = popLowestPiece(a);
            const int d = DIRECTION_BY_DIFFERENCE[differenceIndex(st.pieces[p].square(), n)];
            assert(d < 8 && "a non-knight attacker stands on a line through the square");
            const int source = st.longSource[p][d];
            if (source != NO_LONG_SOURCE && (opponents & pieceBit(source))) return 1;
        }
    }
    return knightCheckSquareOpen<S>(st) ? 1 : 0;
}

// ---- Exposed pieces ----

namespace {

// The king lies 2..8 squares from q on a line the kind moves along, with
// every square between empty.
bool openLineToKing(const BoardState& st, Ptype kind, int q, int king) {
    const int32_t reach = ptypeEffect(kind, xyIndexOf(q, king));
    if (reach == 0 || (reach & 1)) return false;
    const int d = DIRECTION_BY_DIFFERENCE[differenceIndex(q, king)];
    return (RAY_SETS[q][d] & RAY_SETS[king][oppositeDirection(d)] & st.occupied).empty();
}

}  // namespace

template <Side S>
StageValues exposedPieceValue(const BoardState& st) {
    const EvalTables& tables = evalTables();
    constexpr Side O = opponent(S);
    const int king = st.kingSquare(S);
    const PieceSet opponents = st.onBoard[sideIndex(O)];
    StageValues v{};
    const PieceSet loose = st.onBoard[sideIndex(S)] & st.effectedPieces[sideIndex(O)] & ~st.effectedPieces[sideIndex(S)];
    forEachPiece(loose, [&](int n) {
        const Piece q = st.pieces[n];
        const int camp = relativeRankOf(S, q.square()) >= 7;
        const int row = 4 * q.ptype() + camp;
        const PieceSet sliders = effectLongPieces(st.effects[q.square()]) & opponents;
        if ((sliders & ROOKS) && openLineToKing(st, ROOK, q.square(), king)) v += tables.exposedPieceTable[row + 2];
        if ((sliders & BISHOPS) && openLineToKing(st, BISHOP, q.square(), king)) v += tables.exposedPieceTable[row];
    });
    return S == BLACK ? v : -v;
}

// ---- Discovered attacks ----

template <Side K>
StageValues discoveredAttackValue(const BoardState& st) {
    constexpr Side O = opponent(K);
    const int king = st.kingSquare(K);
    const PieceSet lances = st.onBoard[sideIndex(O)] & LANCES & ~st.promoted;
    StageValues v{};
    forEachPiece(st.pinned[sideIndex(K)] & st.onBoard[sideIndex(O)], [&](int n) {
        const Piece q = st.pieces[n];
        const int s = q.square();
        int geometry;
        if (rankOf(s) == rankOf(king))
            geometry = 1;
        else if (fileOf(s) == fileOf(king))
            geometry = (effectPieces(st.effects[s]) & lances) ? 4 : 0;
        else
            geometry = relativeRankOf(K, s) < relativeRankOf(K, king) ? 2 : 3;
        v += evalTables().discoveredAttackTable[16 * geometry + q.ptype()];
    });
    return v;
}

// ---- Promoted minor pieces ----

template <Side S>
StageValues promotedPieceValue(const BoardState& st, PieceSet promotedSet) {
    const EvalTables& tables = evalTables();
    constexpr Side O = opponent(S);
    const int oppKing = st.kingSquare(O), ownKing = st.kingSquare(S);
    const PieceSet pieces = promotedSet & st.onBoard[sideIndex(S)];
    // Signed file distance from the opponent king, in S's frame.
    auto distance = [&](int n) {
        const int d = fileOf(st.pieces[n].square()) - fileOf(oppKing);
        return S == BLACK ? d : -d;
    };
    // The nearest piece on each side of the king's file (the first of equals)
    // is left out; one on the file is the nearest on both sides.
    int nearestBelow = -1, nearestAbove = -1, below = INT_MIN, above = INT_MAX;
    forEachPiece(pieces, [&](int n) {
        const int d = distance(n);
        if (d <= 0 && d > below) below = d, nearestBelow = n;
        if (d >= 0 && d < above) above = d, nearestAbove = n;
    });
    const int oppRow = 9 * farSideRank(S, oppKing), ownRow = 81 + 9 * farSideRank(S, ownKing);
    StageValues v{};
    forEachPiece(pieces, [&](int n) {
        if (n == nearestBelow || n == nearestAbove) return;
        const int t = std::abs(distance(n));
        v += tables.promotedFileTable[t] + tables.promotedKingRankTable[oppRow + t] +
             tables.promotedKingRankTable[ownRow + t];
    });
    return S == BLACK ? v : -v;
}

StageValues promotedMinorPiecesValue(const BoardState& state) {
    // Horses and dragons have features of their own.
    const PieceSet promotedMinors = state.promoted & ~(BISHOPS | ROOKS);
    if (!promotedMinors) return {};
    return promotedPieceValue<BLACK>(state, promotedMinors) + promotedPieceValue<WHITE>(state, promotedMinors);
}

StageValues updatePromotedPieceValue(const BoardState& st, Move move, StageValues old) {
    auto promotedMinor = [](Ptype t) { return t >= PPAWN && t <= PSILVER; };
    const Ptype kind = move.kindAfterMove();
    if (kind == KING || promotedMinor(kind) || promotedMinor(move.capturedPtype())) return promotedMinorPiecesValue(st);
    return old;
}

// ---- Camp formation ----

namespace {

// The side's home frame has rank 1 on its own back rank.
template <Side S>
constexpr int homeRank(int square) {
    return relativeRank(opponent(S), rankOf(square));
}
template <Side S>
constexpr int homeFile(int square) {
    return S == BLACK ? 10 - fileOf(square) : fileOf(square);
}
template <Side S>
constexpr int homeIndex(int square) {
    return 9 * (homeRank<S>(square) - 1) + homeFile<S>(square) - 1;
}
template <Side S>
constexpr bool onHomeRanks(Piece p) {
    return p.isOnBoardPiece() && homeRank<S>(p.square()) <= 2;
}

template <Side S>
int32_t campFormation(const BoardState& st, int c) {
    const EvalTables& tables = evalTables();
    constexpr Side O = opponent(S);
    const Piece king = st.pieces[kingNumber(S)];
    const Piece rookA = st.pieces[FIRST_PIECE_NUMBER[ROOK]], rookB = st.pieces[FIRST_PIECE_NUMBER[ROOK] + 1];
    if (!onHomeRanks<S>(king) || rookA.owner() == rookB.owner()) return 0;
    const Piece ownRook = rookA.owner() == S ? rookA : rookB, oppRook = rookA.owner() == S ? rookB : rookA;
    if (!onHomeRanks<O>(oppRook) || !onHomeRanks<S>(ownRook)) return 0;
    const PieceSet silvers = st.onBoard[sideIndex(O)] & PTYPE_PIECE_MASK[SILVER];
    if (bitCount(silvers) != 2) return 0;
    // The two silvers' squares, lower number first, by a walk over the silver
    // numbers that stays within the piece array for the compiler to see.
    int squares[2] = {};
    for (int n = FIRST_PIECE_NUMBER[SILVER], found = 0; n < END_PIECE_NUMBER[SILVER] && found < 2; ++n)
        if (silvers & pieceBit(n)) squares[found++] = st.pieces[n].square();
    const int s1 = squares[0], s2 = squares[1];
    if (fileOf(s1) == fileOf(s2)) return 0;
    const int silver = homeFile<O>(s1) > homeFile<O>(s2) ? s1 : s2;
    const int base = 131220 * c + 90 * (81 * homeIndex<S>(king.square()) + homeIndex<O>(silver));
    return tables.campFormationTable[base + homeIndex<O>(oppRook.square())] +
           tables.campFormationTable[base + 45 + homeIndex<S>(ownRook.square())];
}

}  // namespace

int32_t campFormationValue(const BoardState& st) {
    if (st.promoted) return 0;
    for (Side side : PLAYERS)
        for (int kind = GOLD; kind <= ROOK; ++kind)
            if (kind != PAWN && kind != BISHOP && st.handCount[sideIndex(side)][kind - 8]) return 0;
    // A bishop missing from the game (handicap) is in neither hand.
    if ((st.usedPieces & BISHOPS) != BISHOPS) return 0;
    const Piece a = st.pieces[FIRST_PIECE_NUMBER[BISHOP]], b = st.pieces[FIRST_PIECE_NUMBER[BISHOP] + 1];
    if (a.owner() == b.owner() || a.isOnBoardPiece() != b.isOnBoardPiece()) return 0;
    const int c = !a.isOnBoardPiece()                                  ? 0
                  : (st.effects[b.square()] & pieceBit(a.number())) ? 2
                                                                      : 1;
    return campFormation<BLACK>(st, c) - campFormation<WHITE>(st, c);
}

// ---- Advanced king ----

template <Side S>
int32_t advancedKingValue(const BoardState& st) {
    const int king = st.kingSquare(S);
    const int rank = relativeRankOf(S, king);
    if (rank < 4 || rank > 6) return 0;
    const int band = rank - 4;
    // Opponent pieces, opponent unpromoted pawns, own pieces, own unpromoted
    // pawns, from two ranks in front of the king to the far edge.
    int counts[4] = {};
    const int x = fileOf(king);
    for (int file = std::max(x - 2, 1); file <= std::min(x + 2, 9); ++file)
        for (int r = rank - 2; r >= 1; --r) {
            const Piece w = st.board[squareAtRelativeRank(S, file, r)];
            if (w.isPiece()) ++counts[2 * (w.owner() == S) + (w.ptype() == PAWN)];
        }
    int32_t v = 0;
    for (int group = 0; group < 4; ++group)
        v += evalTables().advancedKingTable[band * (8 * group + std::min(counts[group], 7))];
    return S == BLACK ? v : -v;
}

#define VEK_INSTANTIATE(S)                                                                            \
    template bool knightAccess<S>(const BoardState&);                                                 \
    template StageValuesPair knightForkSquares<S>(const BoardState&, bool, SquareSet&);               \
    template StageValuesPair updateKnightForkValue<S>(const BoardState&, Move, SquareSet[2]);         \
    template StageValuesPair sumKnightForks<S>(const BoardState&, bool, SquareSet);                   \
    template bool knightCheckSquareOpen<S>(const BoardState&);                                        \
    template int kingExposedFlag<S>(const BoardState&);                                               \
    template StageValues exposedPieceValue<S>(const BoardState&);                                     \
    template StageValues discoveredAttackValue<S>(const BoardState&);                                 \
    template StageValues promotedPieceValue<S>(const BoardState&, PieceSet);                          \
    template int32_t advancedKingValue<S>(const BoardState&);
VEK_INSTANTIATE(BLACK)
VEK_INSTANTIATE(WHITE)
#undef VEK_INSTANTIATE

}  // namespace vek
