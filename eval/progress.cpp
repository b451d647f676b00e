#include "eval/progress.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "board/tables.h"
#include "eval/cheapest_attacker.h"
#include "eval/evaluation_tables.h"
#include "eval/feature_squares.h"

namespace vek {

namespace {

// Silvers, golds, bishops and rooks, promoted or not: the pieces that make a
// king area dangerous when they reach it or wait in hand.
constexpr PieceSet STRONG_NUMBERS =
    PTYPE_PIECE_MASK[SILVER] | PTYPE_PIECE_MASK[GOLD] | PTYPE_PIECE_MASK[BISHOP] | PTYPE_PIECE_MASK[ROOK];

// S's king and its surroundings seen from S's side of the board (WHITE's
// turned by half a turn), as the progress tables are laid out.
template <Side S>
struct KingFrame {
    static constexpr int ownView(int q) { return S == BLACK ? q : rotateSquare(q); }

    explicit KingFrame(int king)
        : square(king),
          file(fileOf(ownView(king))),
          rank(rankOf(ownView(king))),
          windowCentre(AREA_CENTRE[ownView(king)]),
          window(evalTables().progressTables.kingWindowValues[(file - 1) * 9 + rank - 1]) {}

    // Area column and row: column 2 is the king's file, row 0 two ranks in front of it.
    int column(int q) const { return fileOf(ownView(q)) - file + 2; }
    int row(int q) const { return rankOf(ownView(q)) - rank + 2; }

    // o and w: the opponent's and the side's own effect counts on the square.
    int32_t areaDifference(int q, int o, int w) const {
        return evalTables().progressTables.kingAreaDiffWeights[15 * row(q) + 5 * std::abs(column(q) - 2) +
                                                               std::clamp(o - w + 2, 0, 4)];
    }

    int64_t windowValue(int q, int o, int w) const {
        const int own = ownView(q);
        const int k = 3 * (fileOf(own) - fileOf(windowCentre) + 2) + (rankOf(own) - rankOf(windowCentre) + 1);
        // A square has at most 10 effects of a side (8 lines, 2 knight jumps).
        return int64_t(window[k][std::min(o, 10)]) + window[k][KING_WINDOW_COUNTS + std::min(w, 10)];
    }

    int32_t pieceKingWeight(Side owner, int kind, int q) const {
        const int ahead = S == BLACK ? rankOf(square) - rankOf(q) : rankOf(q) - rankOf(square);
        const int32_t* const weights = evalTables().progressTables.progressPieceKingWeights;
        return weights[(owner == S ? PIECE_KING_HALF : 0) + 153 * (kind - 2) +
                       17 * std::abs(fileOf(q) - fileOf(square)) + ahead + 8];
    }

    const int square, file, rank, windowCentre;
    const int32_t (*window)[2 * KING_WINDOW_COUNTS];
};

// The square's bits in the row masks of S's area.
template <Side S>
void markAreaSquare(NewProgress& p, const BoardState& st, const KingFrame<S>& king, int q, int opponentCount) {
    constexpr int si = sideIndex(S);
    const uint8_t bit = uint8_t(1 << king.row(q));
    const Piece occupant = st.board[q];
    const bool attacked = opponentCount > 0;
    const bool safe = !attacked && !(occupant.isPiece() && occupant.owner() == S);
    uint8_t& attackedRows = p.kingAreaAttackedRows[si][king.column(q)];
    uint8_t& safeRows = p.kingAreaSafeRows[si][king.column(q)];
    attackedRows = attacked ? attackedRows | bit : attackedRows & ~bit;
    safeRows = safe ? safeRows | bit : safeRows & ~bit;
}

template <Side S>
PieceSet strongAttackers(const BoardState& st, uint64_t areaEffects) {
    return areaEffects & st.onBoard[sideIndex(opponent(S))] & (st.promoted | STRONG_NUMBERS);
}

uint64_t areaEffects(const BoardState& st, int king) {
    uint64_t effects = 0;
    KING_AREA_SETS[king].forEachSquare([&](int q) { effects |= st.effects[q]; });
    return effects;
}

// Window, area scan and piece-king terms, sums, sets and row masks of S's
// king area from scratch. Every field is overwritten: the object may hold
// another position.
template <Side S>
void setUpKingArea(NewProgress& p, const BoardState& st) {
    constexpr int si = sideIndex(S);
    const KingFrame<S> king(st.kingSquare(S));
    int64_t term = 0;
    CLAMPED_AREA_SETS[king.square].forEachSquare(
        [&](int q) { term += king.windowValue(q, st.countOf(opponent(S), q), st.countOf(S, q)); });

    p.kingAreaEffects[si] = 0;
    p.kingAreaAttackSum[si] = p.kingAreaDefenceSum[si] = 0;
    // Columns and rows off the board count as attacked and never as safe.
    std::fill(std::begin(p.kingAreaAttackedRows[si]), std::end(p.kingAreaAttackedRows[si]), uint8_t(31));
    std::fill(std::begin(p.kingAreaSafeRows[si]), std::end(p.kingAreaSafeRows[si]), uint8_t(0));
    KING_AREA_SETS[king.square].forEachSquare([&](int q) {
        const SquareEffect e = st.effects[q];
        const int o = effectCount(e, opponent(S)), w = effectCount(e, S);
        term += king.areaDifference(q, o, w);
        p.kingAreaAttackSum[si] += o;
        p.kingAreaDefenceSum[si] += w;
        p.kingAreaEffects[si] |= e;
        markAreaSquare(p, st, king, q, o);
    });

    forEachPiece((st.onBoard[0] | st.onBoard[1]) & ~KINGS_MASK, [&](int n) {
        const Piece piece = st.pieces[n];
        term += king.pieceKingWeight(piece.owner(), piece.ptype(), piece.square());
    });
    p.kingAreaTerm[si] = int32_t(term);
    p.kingAreaStrongAttackers[si] = strongAttackers<S>(st, p.kingAreaEffects[si]);
}

// The piece-king terms of S's king that the move changes (S's king stays).
template <Side S>
int64_t pieceKingChange(const KingFrame<S>& king, Move move) {
    const Side mover = move.side();
    int64_t change = 0;
    if (move.ptype() != KING) {  // kings have no entry
        if (!move.isDrop()) change -= king.pieceKingWeight(mover, move.ptype(), move.from());
        change += king.pieceKingWeight(mover, move.kindAfterMove(), move.to());
    }
    if (move.isCapture()) change -= king.pieceKingWeight(opponent(mover), move.capturedPtype(), move.to());
    return change;
}

// S's king area after a move that left S's king where it was.
template <Side S>
void updateKingArea(NewProgress& p, const BoardState& st, const BoardState& before, Move move) {
    constexpr int si = sideIndex(S);
    const KingFrame<S> king(st.kingSquare(S));
    int64_t term = p.kingAreaTerm[si];
    // A piece that promoted can bear on the squares it bore on before, and
    // is strong now.
    bool setsChanged = move.isPromotion() && move.side() != S;
    // The move's own squares as well as those whose effects changed: their
    // occupants decide the safe rows.
    (st.touchedSquares & KING_AREA_SETS[king.square]).forEachSquare([&](int q) {
        const SquareEffect e = st.effects[q], was = before.effects[q];
        const int o = effectCount(e, opponent(S)), w = effectCount(e, S);
        const int oldO = effectCount(was, opponent(S)), oldW = effectCount(was, S);
        p.kingAreaAttackSum[si] += o - oldO;
        p.kingAreaDefenceSum[si] += w - oldW;
        term += int64_t(king.areaDifference(q, o, w)) - king.areaDifference(q, oldO, oldW);
        markAreaSquare(p, st, king, q, o);
        setsChanged |= e != was;
    });
    (st.changedSquares & CLAMPED_AREA_SETS[king.square]).forEachSquare([&](int q) {
        const SquareEffect e = st.effects[q], was = before.effects[q];
        term += king.windowValue(q, effectCount(e, opponent(S)), effectCount(e, S)) -
                king.windowValue(q, effectCount(was, opponent(S)), effectCount(was, S));
    });
    term += pieceKingChange(king, move);
    p.kingAreaTerm[si] = int32_t(term);
    if (setsChanged) {
        p.kingAreaEffects[si] = areaEffects(st, king.square);
        p.kingAreaStrongAttackers[si] = strongAttackers<S>(st, p.kingAreaEffects[si]);
    }
}

// The danger of S's king by the strong opponent pieces reaching its area or
// in the opponent's hand.
template <Side S>
int32_t kingDangerTerm(const BoardState& st, PieceSet areaAttackers) {
    const EvalTables& tables = evalTables();
    const PieceSet strong = areaAttackers | (st.hand[sideIndex(opponent(S))] & STRONG_NUMBERS);
    auto count = [&](PieceSet set) { return bitCount(strong & set); };
    const int promotedMinors = count(st.promoted & ~(PTYPE_PIECE_MASK[BISHOP] | PTYPE_PIECE_MASK[ROOK]));
    const int code = std::min(promotedMinors, 4) + 5 * count(PTYPE_PIECE_MASK[SILVER] & ~st.promoted) +
                     25 * count(PTYPE_PIECE_MASK[GOLD]) + 125 * count(PTYPE_PIECE_MASK[BISHOP]) +
                     375 * count(PTYPE_PIECE_MASK[ROOK]);
    const int king = st.kingSquare(S);
    return int32_t(int64_t(tables.progressTables.dangerFileWeights[5 * code + foldedFile(fileOf(king)) - 1]) +
                   tables.progressTables.dangerRankWeights[9 * code + farSideRank(S, king)]);
}

struct CommonPart {
    int64_t term;
    StageValues values;
};

// S's pieces (not kings, not unpromoted pawns) that the opponent attacks, by
// their cheapest attacker, alone and in pairs. Writes their threat codes.
template <Side S>
CommonPart threatPart(NewProgress& p, const BoardState& st) {
    const EvalTables& tables = evalTables();
    constexpr int si = sideIndex(S), oi = sideIndex(opponent(S));
    const PieceSet unpromotedPawns = PTYPE_PIECE_MASK[PAWN] & ~st.promoted;
    int codes[PIECE_COUNT];
    int count = 0;
    forEachPiece(st.onBoard[si] & ~KINGS_MASK & ~unpromotedPawns & st.effectedPieces[oi], [&](int n) {
        const Piece piece = st.pieces[n];
        const Ptype attacker = cheapestAttacker(st, effectPieces(st.effects[piece.square()]) & st.onBoard[oi]);
        const bool defended = st.effectedPieces[si] & pieceBit(n);
        codes[count++] = p.threatCodes[n] = attacker + 16 * piece.ptype() + (defended ? 0 : 256);
    });
    const int32_t* weights = tables.progressTables.threatPairWeights;
    CommonPart part{0, {}};
    for (int i = 0; i < count; ++i) {
        part.term += weights[threatPairIndex(0, codes[i])];  // the piece alone
        for (int j = i + 1; j < count; ++j) {
            part.term += weights[threatPairIndex(codes[i], codes[j])];
            part.values += tables.threatPairValues[threatPairIndex(codes[i], codes[j])];
        }
    }
    return part;
}

// One of S's pieces attacking q, not a knight, with a long piece of S
// behind it on its line to q.
bool backedAttacker(const BoardState& st, PieceSet attackers, int q, PieceSet own) {
    while (attackers) {
        const int n = popLowestPiece(attackers);
        const Piece piece = st.pieces[n];
        if (piece.ptype() == KNIGHT) continue;
        const int d = DIRECTION_BY_DIFFERENCE[differenceIndex(piece.square(), q)];
        if (d >= 8) continue;
        const int source = st.longSource[n][d];
        if (source != NO_LONG_SOURCE && (own & pieceBit(source))) return true;
    }
    return false;
}

// The empty squares of S's promotion rank that S controls, by the kind of
// its cheapest piece there.
template <Side S>
CommonPart zoneControlPart(NewProgress& p, const BoardState& st) {
    const EvalTables& tables = evalTables();
    constexpr int si = sideIndex(S);
    std::fill(std::begin(p.zoneControlKind[si]), std::end(p.zoneControlKind[si]), uint8_t(0));
    std::fill(std::begin(p.zoneControlCount[si]), std::end(p.zoneControlCount[si]), uint8_t(0));
    THIRD_RANK_SETS[si].forEachSquare([&](int q) {
        if (!st.board[q].isEmpty()) return;
        const SquareEffect e = st.effects[q];
        const PieceSet attackers = effectPieces(e) & st.onBoard[si];
        int own = effectCount(e, S);
        const int theirs = effectCount(e, opponent(S));
        // A long piece behind an attacker wins an even exchange.
        if (own == theirs && theirs > 0 && backedAttacker(st, attackers, q, st.onBoard[si])) ++own;
        if (theirs >= own) return;
        const Ptype kind = cheapestAttacker(st, attackers);
        if (!isBasic(kind)) return;
        ++p.zoneControlCount[si][kind - 8];
        p.zoneControlKind[si][fileOf(q)] = kind;
    });
    CommonPart part{0, {}};
    for (int k = 0; k < 8; ++k) {
        const int n = p.zoneControlCount[si][k];
        if (n == 0) continue;
        part.term += tables.progressTables.zoneControlWeights[8 + k] +
                     int64_t(n - 1) * tables.progressTables.zoneControlWeights[k];
        part.values += tables.zoneControlFirstValues[k];
        for (int i = 1; i < n; ++i) part.values += tables.zoneControlMoreValues[k];
    }
    return part;
}

int64_t handPieceTerm(const BoardState& st) {
    int64_t term = 0;
    for (Ptype kind : HAND_PTYPE_ORDER)
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < st.handCount[s][kind - 8]; ++i)
                term += evalTables().progressTables.handPieceWeights[FIRST_PIECE_NUMBER[kind] + i];
    return term;
}

// Files on which a WHITE pawn stands right in front of a BLACK one.
int facingPawnFiles(const BoardState& st) {
    int files = 0;
    for (int x = 1; x <= 9; ++x) files += st.pawnSquare[0][x] - st.pawnSquare[1][x] == 1;
    return files;
}

// Bit kind - 9 for each kind the side holds.
int32_t handPresence(const BoardState& st, int si) {
    int32_t presence = 0;
    for (int kind = GOLD; kind <= ROOK; ++kind)
        if (st.handCount[si][kind - 8]) presence |= 1 << (kind - 9);
    return presence;
}

// The shared term with the threat and zone-control values: all of it from
// scratch, as it is after every move (the threats alone reach over the board).
void setUpCommonTerm(NewProgress& p, const BoardState& st) {
    const EvalTables& tables = evalTables();
    std::fill(std::begin(p.threatCodes), std::end(p.threatCodes), 0);
    const CommonPart blackThreats = threatPart<BLACK>(p, st), whiteThreats = threatPart<WHITE>(p, st);
    const CommonPart blackZone = zoneControlPart<BLACK>(p, st), whiteZone = zoneControlPart<WHITE>(p, st);
    p.threatValues[0] = blackThreats.values;
    p.threatValues[1] = -whiteThreats.values;
    p.zoneControlValues = blackZone.values - whiteZone.values;
    p.facingPawnFiles = facingPawnFiles(st);
    p.handPresence[0] = handPresence(st, 0);
    p.handPresence[1] = handPresence(st, 1);
    p.commonTerm = int32_t(handPieceTerm(st) + blackThreats.term + whiteThreats.term + blackZone.term + whiteZone.term +
                           tables.progressTables.facingPawnWeights[p.facingPawnFiles] +
                           tables.progressTables.handPresenceValues[p.handPresence[0]] +
                           tables.progressTables.handPresenceValues[p.handPresence[1]]);
}

}  // namespace

void setUpProgress(OpenMidEndingEval& eval, const BoardState& st) {
    NewProgress& p = eval.progress;
    setUpKingArea<BLACK>(p, st);
    setUpKingArea<WHITE>(p, st);
    p.kingDangerTerm[0] = kingDangerTerm<BLACK>(st, p.kingAreaStrongAttackers[0]);
    p.kingDangerTerm[1] = kingDangerTerm<WHITE>(st, p.kingAreaStrongAttackers[1]);
    setUpCommonTerm(p, st);
}

// The object is the parent's copy, so the parent's progress is at hand in it.
template <Side M>
void updateProgress(OpenMidEndingEval& eval, const BoardState& st, Move move, const OpenMidEndingEval*) {
    NewProgress& p = eval.progress;
    const BoardState& before = *st.previousState;
    if (move.ptype() == KING)
        setUpKingArea<M>(p, st);
    else
        updateKingArea<M>(p, st, before, move);
    updateKingArea<opponent(M)>(p, st, before, move);
    // Cheap enough to take afresh: hand pieces count as well as the area.
    p.kingDangerTerm[0] = kingDangerTerm<BLACK>(st, p.kingAreaStrongAttackers[0]);
    p.kingDangerTerm[1] = kingDangerTerm<WHITE>(st, p.kingAreaStrongAttackers[1]);
    setUpCommonTerm(p, st);
}

template void updateProgress<BLACK>(OpenMidEndingEval&, const BoardState&, Move, const OpenMidEndingEval*);
template void updateProgress<WHITE>(OpenMidEndingEval&, const BoardState&, Move, const OpenMidEndingEval*);

}  // namespace vek
