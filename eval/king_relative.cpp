/*
 * Scores pieces by where they stand relative to the two kings: all pieces but the kings, those
 * under attack, pinned ones, the guards near a king, silver and gold formations and whatever a
 * lance's line ends on. Most tables share one geometry, the file distance to a king and the rank
 * advance beyond it in the owner's forward direction, though some count the ranks backwards. The
 * set-ups fold loaded weights into lookup form and must run before the features are read. The
 * updates of the piece-king and attacked-piece sums take the state after the move and fetch the
 * old terms through previousState.
 */
#include "eval/king_relative.h"

#include <algorithm>
#include <iterator>

#include "eval/evaluation_tables.h"
#include "eval/feature_squares.h"

namespace vek {

namespace {

// 14 kinds (ptype 2 to 15) by 9 file distances by 17 rank advances, each cell twice, defended and
// then undefended: 14 * 153 * 2 = 4284.
constexpr int PIECE_KING_TABLE_HALF = 4284;
// 16 kinds by the same 153 cells; here defended and undefended entries form separate blocks
// instead of lying side by side.
constexpr int ATTACKED_PIECE_BLOCK = 2448;

constexpr StageValuesPair signedFor(Side side, const StageValuesPair& v) {
    return side == BLACK ? v : StageValuesPair{-v.first, -v.second};
}

int fileDistance(int a, int b) { return std::abs(fileOf(a) - fileOf(b)); }

// How many ranks the square lies beyond the king in the owner's forward direction.
constexpr int rankAdvance(Side owner, int square, int kingSquare) {
    // A BLACK piece on rank 6 with the king on rank 9 is 3 ahead, and so is a WHITE one on rank 4
    // with the king on rank 1. The result runs from -8 to 8, which is why the index formulas carry
    // an 8.
    return owner == BLACK ? rankOf(kingSquare) - rankOf(square) : rankOf(square) - rankOf(kingSquare);
}

bool defended(const BoardState& st, int n, Side owner) { return st.effectedPieces[sideIndex(owner)] & pieceBit(n); }

// A side's pieces scored as attacked: on the board, attacked, neither its
// king nor an unpromoted pawn.
PieceSet attackedScoredPieces(const BoardState& st, Side side) {
    return st.onBoard[sideIndex(side)] & st.effectedPieces[sideIndex(opponent(side))] & ~KINGS_MASK &
           ~(PTYPE_PIECE_MASK[PAWN] & ~st.promoted);
}

}  // namespace

// --- Set-ups -----------------------------------------------------------------

void setUpPieceKingTables() {
    EvalTables& tables = evalTables();
    constexpr int half = PIECE_KING_TABLE_HALF / 2;
    for (int i = 0; i < half; ++i) {
        // Undoes the index of pieceKingTableTerm: i = 160 is kind 3, file distance 0 and rank
        // advance 7 - 8 = -1. The piece values must be in place before this runs.
        const int t = 2 + i / 153;
        const int32_t m = t == KING ? 0 : tables.pieceValues[t];
        const StageValues material{{m, m, m, m}};
        const StageValues &opp = tables.pieceKingWeights[i], &oppLoose = tables.pieceKingLooseWeights[i];
        const StageValues &own = tables.pieceKingWeights[half + i], &ownLoose = tables.pieceKingLooseWeights[half + i];
        // The opponent king's half speaks from the piece owner's view: negated
        // when the table is read for that king.
        tables.pieceKingTable[2 * i] = -opp;
        tables.pieceKingTable[2 * i + 1] = -(opp + oppLoose);
        // Material goes into the own-king half only. A piece is read once for each king, so its
        // value counts exactly once in the two sums together, signed for its owner.
        tables.pieceKingTable[PIECE_KING_TABLE_HALF + 2 * i] = own + material;
        tables.pieceKingTable[PIECE_KING_TABLE_HALF + 2 * i + 1] = own + ownLoose + material;
    }
    std::copy(std::begin(tables.pieceRankKingRankWeights), std::end(tables.pieceRankKingRankWeights),
              tables.pieceRankKingRankTable);
}

void copyGoldTables() {
    EvalTables& tables = evalTables();
    std::copy(std::begin(tables.goldKnightThreatWeights), std::end(tables.goldKnightThreatWeights),
              tables.goldKnightThreatTable);
    std::copy(std::begin(tables.goldRetreatWeights), std::end(tables.goldRetreatWeights), tables.goldRetreatTable);
    std::copy(std::begin(tables.goldSideWeights), std::end(tables.goldSideWeights), tables.goldSideTable);
}

void setUpPinnedPieceTable() {
    EvalTables& tables = evalTables();
    // Rows 0 and 4 are the file class without and with a lance threat; rows
    // 1..3 the rank, front and back classes, each with a threat weight.
    for (int row = 0; row < 5; ++row)
        for (int t = 0; t < 16; ++t)
            for (int d = 0; d < 7; ++d) {
                // d is the distance to the king less one. Seven values are enough, because the
                // pinning piece stands farther out on a line of at most nine squares.
                const StageValues v =
                    tables.pinnedKindWeights[16 * row + t] + tables.pinnedDistanceWeights[112 * row + 7 * t + d];
                const int cell = 7 * t + d;
                if (row == 0) {
                    tables.pinnedPieceTable[cell] = v;
                } else if (row == 4) {
                    tables.pinnedPieceTable[448 + cell] = v;
                } else {
                    tables.pinnedPieceTable[112 * row + cell] = v;
                    tables.pinnedPieceTable[448 + 112 * row + cell] =
                        v + tables.pinnedThreatWeights[16 * (row - 1) + t];
                }
            }
}

void setUpAttackedPieceTable(const Weights& weights) {
    EvalTables& tables = evalTables();
    // Eight blocks of 2448 by [ptype][fd][behind + 8]; the first four are
    // negated with their base per kind.
    constexpr uint32_t entries = ATTACKED_PIECE_WEIGHT_COUNT / 4;
    // Here i / 153 is the kind, which selects the base weight. The negated blocks are the ones
    // read for pieces of the king's opponent; signedFor later turns each term to the king's sign.
    auto block = [&](int b, int i) {
        const StageValues v = stageValuesAt(weights, entries, ATTACKED_PIECE_BLOCK * b + i);
        return b < 4 ? -(v + tables.attackedPieceBase[16 * b + i / 153]) : v;
    };
    for (int i = 0; i < ATTACKED_PIECE_BLOCK; ++i) {
        // The table's order is the opponent's defended and undefended pieces, then the king's own
        // side's defended and undefended ones. The opponent's pairs take their two file blocks in
        // reverse order, the own ones as stored.
        tables.attackedPieceTable[i] = {block(1, i), block(0, i)};
        tables.attackedPieceTable[ATTACKED_PIECE_BLOCK + i] = {block(3, i), block(2, i)};
        tables.attackedPieceTable[2 * ATTACKED_PIECE_BLOCK + i] = {block(4, i), block(5, i)};
        tables.attackedPieceTable[3 * ATTACKED_PIECE_BLOCK + i] = {block(6, i), block(7, i)};
    }
}

void setUpAttackerPairTable(const Weights& weights) {
    EvalTables& tables = evalTables();
    constexpr uint32_t entries = ATTACKER_PAIR_WEIGHT_COUNT / 4;
    for (int k = 0; k < 256; ++k) {
        tables.attackerPairTable[k] = {stageValuesAt(weights, entries, k), stageValuesAt(weights, entries, 256 + k)};
        tables.attackerPairTable[256 + k] = {stageValuesAt(weights, entries, 512 + k),
                                             stageValuesAt(weights, entries, 768 + k)};
    }
}

// --- King guards ---------------------------------------------------------------

void countKingGuards(OpenMidEndingEval& eval, Side side, const BoardState& state) {
    int32_t* counts = eval.kingGuardCounts[sideIndex(side)];
    counts[0] = counts[1] = counts[2] = 0;
    const int king = state.kingSquare(side);
    // Promoted silvers count as silvers; pieces in hand (square 0) never count.
    const PieceSet guards = state.onBoard[sideIndex(side)] & (PTYPE_PIECE_MASK[GOLD] | PTYPE_PIECE_MASK[SILVER]);
    forEachPiece(guards, [&](int n) {
        if (const int ring = kingGuardRing(king, state.pieces[n].square())) ++counts[ring - 1];
    });
}

namespace {
constexpr bool isGuardKind(Ptype kind) { return kind == GOLD || kind == SILVER || kind == PSILVER; }
}  // namespace

// Takes the state after the move and corrects the parent's counts in place. Only a king move
// shifts the centre of that side's rings, so for other moves the old square can be measured from
// the king's present one.
template <Side M>
void updateKingGuardCounts(OpenMidEndingEval& eval, const BoardState& state, Move move) {
    constexpr Side O = opponent(M);
    if (isGuardKind(move.capturedPtype()))
        if (const int ring = kingGuardRing(state.kingSquare(O), move.to()))
            --eval.kingGuardCounts[sideIndex(O)][ring - 1];
    const Ptype kind = move.kindAfterMove();
    // Testing the kind after the move is enough: a silver that promotes is still a guard, so it
    // leaves its old ring and enters the new one.
    if (isGuardKind(kind)) {
        int32_t* counts = eval.kingGuardCounts[sideIndex(M)];
        const int king = state.kingSquare(M);
        if (!move.isDrop())
            if (const int ring = kingGuardRing(king, move.from())) --counts[ring - 1];
        if (const int ring = kingGuardRing(king, move.to())) ++counts[ring - 1];
    }
    // The rings have moved with the king, so the counts start afresh. The recount runs last and
    // overwrites any decrement made above for a guard that the king captured.
    if (kind == KING) {
        countKingGuards(eval, BLACK, state);
        countKingGuards(eval, WHITE, state);
    }
}

// --- Pinned defended pieces ------------------------------------------------------

template <Side S>
StageValues pinnedDefendedPieceValue(const BoardState& st) {
    constexpr Side O = opponent(S);
    const int king = st.kingSquare(S);
    const PieceSet opponentLances = st.onBoard[sideIndex(O)] & PTYPE_PIECE_MASK[LANCE] & ~st.promoted;
    StageValues sum{};
    forEachPiece(st.onBoard[sideIndex(S)] & st.pinned[sideIndex(S)] & st.effectedPieces[sideIndex(S)], [&](int n) {
        const Piece p = st.pieces[n];
        const int s = p.square(), x = fileOf(s);
        int cls, distance, flag;
        if (x == fileOf(king)) {
            cls = 0;
            distance = std::abs(rankOf(s) - rankOf(king));
            // On the king's file the threat is an opponent lance that already attacks the piece; a
            // rook there does not set the flag.
            flag = (effectPieces(st.effects[s]) & opponentLances) != 0;
        } else {
            // An opponent long piece stands behind, so the line is a rank or
            // diagonal and the file distance is the distance along it.
            distance = fileDistance(s, king);
            cls = rankOf(s) == rankOf(king) ? 1 : rankAdvance(S, s, king) > 0 ? 2 : 3;
            const int front = s + sideOffset(S, U);
            // For a BLACK piece on rank 6 the square in front is on rank 5, so a pawn on rank 4
            // can step there and then attack it. Square 0 stands for no pawn on the file.
            const int pawn = st.pawnSquare[sideIndex(O)][x];
            // An opponent pawn can attack it: one pawn step away, or a drop in front.
            flag = pawn == front + sideOffset(S, U) || (pawn == 0 && st.board[front].isEmpty());
        }
        sum += evalTables().pinnedPieceTable[448 * flag + 112 * cls + 7 * p.ptype() + distance - 1];
    });
    // Not signed for S: both sides' sums come out in their own view, unlike the formation values
    // below.
    return sum;
}

// --- Pieces against the kings -------------------------------------------------

namespace {

// The piece's pieceKingTable term for K's king, signed for that king.
template <Side K>
StageValues pieceKingTableTerm(int king, Piece p, bool undefended) {
    const int own = p.owner() == K;
    const int s = p.square();
    // Kind 3, own side, undefended, two files away and one rank ahead: 4284 + 2 * (153 + 34 + 9) +
    // 1 = 4677. Kinds below 2 would fall outside their half.
    const int i = PIECE_KING_TABLE_HALF * own +
                  2 * (153 * (p.ptype() - 2) + 17 * fileDistance(s, king) + rankAdvance(p.owner(), s, king) + 8) +
                  undefended;
    return signedFor(K, evalTables().pieceKingTable[i]);
}

template <Side K>
StageValues pieceKingTerms(int king, Piece p, bool undefended) {
    const int own = p.owner() == K;
    // Indexed by king rank, piece rank, ownership and kind, both ranks from K's view. Defence
    // plays no part in it, which lets applyDefendedChanges exchange the other term alone.
    const StageValues& rank =
        evalTables().pieceRankKingRankTable[32 * (9 * farSideRank(K, king) + farSideRank(K, p.square())) + 16 * own +
                                            p.ptype()];
    return pieceKingTableTerm<K>(king, p, undefended) + signedFor(K, rank);
}

// Pieces of either side that stayed on the board, other than the excluded
// one, whose defended flag the move changed.
template <Side K>
StageValues applyDefendedChanges(const BoardState& st, const BoardState& prev, PieceSet excluded, StageValues v) {
    const int king = st.kingSquare(K);
    for (Side a : {K, opponent(K)}) {
        const int i = sideIndex(a);
        // Captured and dropped pieces are on their side's board in one of the two states only, so
        // they fall out here; the caller handles them and the moved piece.
        const PieceSet candidates = st.onBoard[i] & prev.onBoard[i] & ~KINGS_MASK & ~excluded;
        forEachPiece(candidates & (st.effectedPieces[i] ^ prev.effectedPieces[i]), [&](int n) {
            const Piece p = st.pieces[n];
            const bool nowDefended = defended(st, n, a);
            // The flag has flipped, so the parent's undefended flag equals nowDefended.
            v += pieceKingTableTerm<K>(king, p, !nowDefended) - pieceKingTableTerm<K>(king, p, nowDefended);
        });
    }
    return v;
}

}  // namespace

template <Side K>
StageValues pieceKingValue(const BoardState& st) {
    const int king = st.kingSquare(K);
    StageValues sum{};
    forEachPiece((st.onBoard[0] | st.onBoard[1]) & ~KINGS_MASK, [&](int n) {
        const Piece p = st.pieces[n];
        sum += pieceKingTerms<K>(king, p, !defended(st, n, p.owner()));
    });
    return sum;
}

template <Side K>
StageValues addPieceKingTerm(StageValues old, int kingSquare, Piece piece, bool isDefended) {
    return old + pieceKingTerms<K>(kingSquare, piece, !isDefended);
}

template <Side K>
StageValues removePieceKingTerm(StageValues old, int kingSquare, Piece piece, bool isDefended) {
    return old - pieceKingTerms<K>(kingSquare, piece, !isDefended);
}

template <Side M, Side K>
StageValues updatePieceKingValue(const BoardState& st, Move move, StageValues old) {
    constexpr Side O = opponent(M);
    const bool kingMoved = move.kindAfterMove() == KING;
    // Every distance to K's king may have changed, so the old value is of no use. When the other
    // king moves, the distances to this one stay and kings have no term, so only a capture and
    // changes of defence remain.
    if (kingMoved && M == K) return pieceKingValue<K>(st);
    const BoardState& prev = *st.previousState;
    const int king = st.kingSquare(K);
    const int to = move.to();
    PieceSet excluded = 0;
    if (!kingMoved) {
        // The new term takes kind, square and defence from the present state, the old one from the
        // parent, so a promotion needs no case of its own.
        old = addPieceKingTerm<K>(old, king, st.board[to], st.countOf(M, to) > 0);
        if (!move.isDrop()) {
            const Piece before = prev.board[move.from()];
            old = removePieceKingTerm<K>(old, king, before, prev.countOf(M, move.from()) > 0);
            excluded = pieceBit(before.number());
        }
    }
    // Stands outside the block above because a king can capture too. The captured piece is read
    // from the parent, where it still belongs to the opponent.
    if (move.isCapture()) old = removePieceKingTerm<K>(old, king, prev.board[to], prev.countOf(O, to) > 0);
    return applyDefendedChanges<K>(st, prev, excluded, old);
}

// --- Silver and gold formations --------------------------------------------------

namespace {

// A retreat or side square is shut: an own piece, the edge, or an opponent effect.
template <Side S>
bool isShut(const BoardState& st, int square) {
    const Piece c = st.board[square];
    // The edge is tested first, so the effect count is not read for a square off the board. An
    // opponent piece on the square does not shut it by itself.
    return c.isEdge() || (c.isPiece() && c.owner() == S) || st.countOf(opponent(S), square) > 0;
}

// 9 (behind + 8) + fd against S's own king.
template <Side S>
int ownKingThreatIndex(const BoardState& st, int square) {
    const int king = st.kingSquare(S);
    // Counts the ranks behind the king, with the file distance innermost: two ranks ahead and one
    // file aside give 9 * 6 + 1 = 55.
    return 9 * (8 - rankAdvance(S, square, king)) + fileDistance(square, king);
}

template <Side S>
StageValues silverFormation(const BoardState& st) {
    const EvalTables& tables = evalTables();
    constexpr Side O = opponent(S);
    const PieceSet opponentPawns = st.onBoard[sideIndex(O)] & PTYPE_PIECE_MASK[PAWN] & ~st.promoted;
    StageValues sum{};
    forEachPiece(st.onBoard[sideIndex(S)] & PTYPE_PIECE_MASK[SILVER] & ~st.promoted, [&](int n) {
        const int s = st.pieces[n].square();
        if (isShut<S>(st, s + sideOffset(S, DR)) && isShut<S>(st, s + sideOffset(S, DL)))
            sum += tables.silverRetreatTable[farSideRank(S, s)];
        const int front = s + sideOffset(S, U);
        if (st.board[front].isEmpty() && ((effectPieces(st.effects[front]) & opponentPawns) != 0 ||
                                          st.pawnSquare[sideIndex(O)][fileOf(s)] == 0))
            sum += tables.silverPawnThreatTable[ownKingThreatIndex<S>(st, s)];
    });
    return signedFor(S, sum);
}

template <Side S>
StageValues goldFormation(const BoardState& st) {
    const EvalTables& tables = evalTables();
    StageValues sum{};
    forEachPiece(st.onBoard[sideIndex(S)] & PTYPE_PIECE_MASK[GOLD], [&](int n) {
        const int s = st.pieces[n].square();
        if (isShut<S>(st, s + sideOffset(S, D))) sum += tables.goldRetreatTable[farSideRank(S, s)];
        // Both sides must be shut for this term. The table holds five entries by folded file, then
        // nine by far-side rank.
        if (isShut<S>(st, s + sideOffset(S, R)) && isShut<S>(st, s + sideOffset(S, L)))
            sum += tables.goldSideTable[foldedFile(fileOf(s)) - 1] + tables.goldSideTable[5 + farSideRank(S, s)];
        // The squares from which an opponent knight would attack the gold.
        auto open = [&](int q) { return st.board[q].isEmpty() && st.countOf(S, q) == 0; };
        // One open square is enough, and a second adds nothing more.
        if (open(s + sideOffset(S, UUL)) || open(s + sideOffset(S, UUR)))
            sum += tables.goldKnightThreatTable[ownKingThreatIndex<S>(st, s)];
    });
    return signedFor(S, sum);
}

}  // namespace

StageValues silverFormationValue(const BoardState& st) {
    return silverFormation<BLACK>(st) + silverFormation<WHITE>(st);
}

StageValues goldFormationValue(const BoardState& st) { return goldFormation<BLACK>(st) + goldFormation<WHITE>(st); }

// --- Attacked pieces ---------------------------------------------------------------

namespace {

template <Side K>
StageValuesPair attackedPieceTerm(int king, Piece p, bool undefended) {
    const int s = p.square();
    // The rank is counted the other way round from pieceKingTableTerm, as ranks behind the king.
    // Kind 3, own side, undefended, two files away and one rank ahead gives 4896 + 2448 + 459 + 34
    // + 7 = 7844.
    const int i = 2 * ATTACKED_PIECE_BLOCK * (p.owner() == K) + ATTACKED_PIECE_BLOCK * undefended + 153 * p.ptype() +
                  17 * fileDistance(s, king) + 8 - rankAdvance(p.owner(), s, king);
    return signedFor(K, evalTables().attackedPieceTable[i]);
}

}  // namespace

template <Side K>
StageValuesPair attackedPieceValue(const BoardState& st) {
    const int king = st.kingSquare(K);
    StageValuesPair sum{};
    for (Side a : PLAYERS)
        forEachPiece(attackedScoredPieces(st, a), [&](int n) {
            sum += attackedPieceTerm<K>(king, st.pieces[n], !defended(st, n, a));
        });
    return sum;
}

template <Side M, Side K>
StageValuesPair updateAttackedPieceAfterMove(const BoardState& st, Move move, StageValuesPair old) {
    if (move.kindAfterMove() == KING && M == K) return attackedPieceValue<K>(st);
    const BoardState& prev = *st.previousState;
    const int king = st.kingSquare(K);
    // A dropped piece needs no bit here: it can be scored in the present state only, so comparing
    // the two sets finds it. A moved piece needs one, because its square changed even if it was
    // attacked both before and after. A captured piece is in its owner's parent set only, so its
    // term just goes out.
    const PieceSet moved = move.isDrop() ? 0 : pieceBit(st.board[move.to()].number());
    for (Side a : PLAYERS) {
        const int i = sideIndex(a);
        const PieceSet before = attackedScoredPieces(prev, a), after = attackedScoredPieces(st, a);
        const PieceSet defenceChanged = st.effectedPieces[i] ^ prev.effectedPieces[i];
        // Scored on one side of the move only, or on both with a new square,
        // kind or defence: the old term out, the new one in.
        const PieceSet changed = (before ^ after) | (before & after & (moved | defenceChanged));
        forEachPiece(before & changed, [&](int n) {
            const StageValuesPair term = attackedPieceTerm<K>(king, prev.pieces[n], !defended(prev, n, a));
            old.first -= term.first;
            old.second -= term.second;
        });
        forEachPiece(after & changed,
                     [&](int n) { old += attackedPieceTerm<K>(king, st.pieces[n], !defended(st, n, a)); });
    }
    return old;
}

namespace {

template <Side A>
void addAttackerPairs(const BoardState& st, StageValuesPair& sum) {
    const PieceSet attackers = st.onBoard[sideIndex(opponent(A))];
    forEachPiece(attackedScoredPieces(st, A), [&](int n) {
        const Piece p = st.pieces[n];
        const int row = 256 * !defended(st, n, A) + 16 * p.ptype();
        forEachPiece(effectPieces(st.effects[p.square()]) & attackers, [&](int q) {
            const StageValuesPair& e = evalTables().attackerPairTable[row + st.pieces[q].ptype()];
            if constexpr (A == BLACK) {
                sum += e;
            } else {
                // WHITE's pairs are negated with the members exchanged: an entry (3, 5) adds 3 and
                // 5 for a BLACK piece, but takes 5 from first and 3 from second for a WHITE one.
                sum.first -= e.second;
                sum.second -= e.first;
            }
        });
    });
}

}  // namespace

StageValuesPair attackerPairValue(const BoardState& st) {
    StageValuesPair sum{};
    addAttackerPairs<BLACK>(st, sum);
    addAttackerPairs<WHITE>(st, sum);
    return sum;
}

// --- Lance targets ----------------------------------------------------------------

namespace {

template <Side A>
StageValues lanceTargets(const BoardState& st) {
    const EvalTables& tables = evalTables();
    const int opponentKing = st.kingSquare(opponent(A)), ownKing = st.kingSquare(A);
    StageValues sum{};
    forEachPiece(st.onBoard[sideIndex(A)] & PTYPE_PIECE_MASK[LANCE] & ~st.promoted, [&](int n) {
        const int end = st.rayEnd(n, absoluteDirection(A, U));
        const Piece q = st.board[end];
        if (q.isEdge()) {
            sum += tables.lanceTargetTable[153];  // stands for both kings
            return;
        }
        const int row = 153 * (q.ptype() + (q.owner() == A ? 16 : 0));
        // The first 32 rows of 153 are read against the opponent's king, the next 32, from 4896
        // on, against the lance's own. An opponent piece of kind 3, two files from a king and one
        // rank beyond it in the lance's direction, is cell 459 + 34 + 9 = 502.
        auto cell = [&](int king) { return row + 17 * fileDistance(end, king) + rankAdvance(A, end, king) + 8; };
        sum += tables.lanceTargetTable[cell(opponentKing)] + tables.lanceTargetTable[4896 + cell(ownKing)];
    });
    return signedFor(A, sum);
}

}  // namespace

StageValues lanceTargetValue(const BoardState& st) { return lanceTargets<BLACK>(st) + lanceTargets<WHITE>(st); }

// These templates are defined away from their callers, so a form used in another source file has
// to be instantiated here or linking fails. In the update forms S is the mover.
#define VEK_INSTANTIATE(S)                                                                            \
    template void updateKingGuardCounts<S>(OpenMidEndingEval&, const BoardState&, Move);              \
    template StageValues pinnedDefendedPieceValue<S>(const BoardState&);                              \
    template StageValues pieceKingValue<S>(const BoardState&);                                        \
    template StageValues addPieceKingTerm<S>(StageValues, int, Piece, bool);                          \
    template StageValues removePieceKingTerm<S>(StageValues, int, Piece, bool);                       \
    template StageValues updatePieceKingValue<S, BLACK>(const BoardState&, Move, StageValues);        \
    template StageValues updatePieceKingValue<S, WHITE>(const BoardState&, Move, StageValues);        \
    template StageValuesPair attackedPieceValue<S>(const BoardState&);                                \
    template StageValuesPair updateAttackedPieceAfterMove<S, BLACK>(const BoardState&, Move, StageValuesPair); \
    template StageValuesPair updateAttackedPieceAfterMove<S, WHITE>(const BoardState&, Move, StageValuesPair);
VEK_INSTANTIATE(BLACK)
VEK_INSTANTIATE(WHITE)
#undef VEK_INSTANTIATE

}  // namespace vek
