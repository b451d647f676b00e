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
    struct AreaPlace {
        int column, row;
    };
    AreaPlace areaPlace(int q) const { return {fileOf(ownView(q)) - file + 2, rankOf(ownView(q)) - rank + 2}; }

    // o and w: the opponent's and the side's own effect counts on the square.
    int32_t areaDifference(AreaPlace at, int o, int w) const {
        return evalTables().progressTables.kingAreaDiffWeights[15 * at.row + 5 * std::abs(at.column - 2) +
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
void markAreaSquare(NewProgress& p, const BoardState& st, typename KingFrame<S>::AreaPlace at, int q,
                    int opponentCount) {
    constexpr int si = sideIndex(S);
    const uint8_t bit = uint8_t(1 << at.row);
    const Piece occupant = st.board[q];
    const bool attacked = opponentCount > 0;
    const bool safe = !attacked && !(occupant.isPiece() && occupant.owner() == S);
    uint8_t& attackedRows = p.kingAreaAttackedRows[si][at.column];
    uint8_t& safeRows = p.kingAreaSafeRows[si][at.column];
    attackedRows = attacked ? attackedRows | bit : attackedRows & ~bit;
    safeRows = safe ? safeRows | bit : safeRows & ~bit;
}

template <Side S>
PieceSet strongAttackers(const BoardState& st, uint64_t areaEffects) {
    return areaEffects & st.onBoard[sideIndex(opponent(S))] & (st.promoted | STRONG_NUMBERS);
}

uint64_t areaEffects(const BoardState& st, int king) {
    // Edge cells carry no effects, so each file's five cells from the king's
    // rank - 2 to rank + 2 are read whole, edge or not; only files are clipped.
    const int x = fileOf(king);
    const SquareEffect* const column = &st.effects[king - 2];
    uint64_t effects = 0;
    for (int f = std::max(x - 2, 1) - x, last = std::min(x + 2, 9) - x; f <= last; ++f)
        for (int r = 0; r < 5; ++r) effects |= column[16 * f + r];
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
    forEachKingAreaSquare(king.square, [&](int q) {
        const SquareEffect e = st.effects[q];
        const int o = effectCount(e, opponent(S)), w = effectCount(e, S);
        const auto at = king.areaPlace(q);
        term += king.areaDifference(at, o, w);
        p.kingAreaAttackSum[si] += o;
        p.kingAreaDefenceSum[si] += w;
        p.kingAreaEffects[si] |= e;
        markAreaSquare<S>(p, st, at, q, o);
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
    const int from = move.from(), to = move.to();
    int attackChange = 0, defenceChange = 0;
    (st.touchedSquares & KING_AREA_SETS[king.square]).forEachSquare([&](int q) {
        const SquareEffect e = st.effects[q], was = before.effects[q];
        const int o = effectCount(e, opponent(S)), oldO = effectCount(was, opponent(S));
        const auto at = king.areaPlace(q);
        if ((e ^ was) >> 48) {  // the counts changed
            const int w = effectCount(e, S), oldW = effectCount(was, S);
            attackChange += o - oldO;
            defenceChange += w - oldW;
            term += int64_t(king.areaDifference(at, o, w)) - king.areaDifference(at, oldO, oldW);
        }
        if ((o == 0) != (oldO == 0) || q == from || q == to) markAreaSquare<S>(p, st, at, q, o);
        setsChanged |= e != was;
    });
    p.kingAreaAttackSum[si] += attackChange;
    p.kingAreaDefenceSum[si] += defenceChange;
    (st.changedSquares & CLAMPED_AREA_SETS[king.square]).forEachSquare([&](int q) {
        const SquareEffect e = st.effects[q], was = before.effects[q];
        if (((e ^ was) >> 48) == 0) return;  // the same counts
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

// The common term modulo 2^32, as the from-scratch sum truncated to 32 bits.
void addToCommonTerm(NewProgress& p, int64_t change) {
    p.commonTerm = int32_t(uint32_t(p.commonTerm) + uint64_t(change));
}

// S's pieces that count as threatened: on the board, not kings, not
// unpromoted pawns, and attacked by the opponent.
template <Side S>
PieceSet threatenedPieces(const BoardState& st) {
    const PieceSet unpromotedPawns = PTYPE_PIECE_MASK[PAWN] & ~st.promoted;
    return st.onBoard[sideIndex(S)] & ~KINGS_MASK & ~unpromotedPawns & st.effectedPieces[sideIndex(opponent(S))];
}

// The code of S's threatened piece n: its cheapest attacker, its own kind, and
// whether S leaves it undefended.
template <Side S>
int32_t threatCode(const BoardState& st, int n) {
    const Piece piece = st.pieces[n];
    const PieceSet attackers = effectPieces(st.effects[piece.square()]) & st.onBoard[sideIndex(opponent(S))];
    const bool defended = st.effectedPieces[sideIndex(S)] & pieceBit(n);
    return cheapestAttacker(st, attackers) + 16 * piece.ptype() + (defended ? 0 : 256);
}

// The terms of the threatened pieces `set` that involve a piece of `changed`:
// each changed piece alone and every pair holding one, the lower number first.
CommonPart threatTermsTouching(PieceSet set, PieceSet changed, const int32_t codes[PIECE_COUNT]) {
    const EvalTables& tables = evalTables();
    const int32_t* weights = tables.progressTables.threatPairWeights;
    CommonPart part{0, {}};
    for (PieceSet later = set; later;) {
        const int i = popLowestPiece(later);
        const bool alone = changed & pieceBit(i);
        if (alone) part.term += weights[threatPairIndex(0, codes[i])];
        forEachPiece(alone ? later : later & changed, [&](int j) {
            const int pair = threatPairIndex(codes[i], codes[j]);
            part.term += weights[pair];
            part.values += tables.threatPairValues[pair];
        });
    }
    return part;
}

// S's threat codes and terms, from those of the pieces `before` (threatened
// in the parent state, their codes in threatCodes) to the state's. Only the
// `candidates` and the pieces that joined or left can have another code.
template <Side S>
void updateThreats(NewProgress& p, const BoardState& st, PieceSet before, PieceSet candidates) {
    const PieceSet after = threatenedPieces<S>(st);
    int32_t codes[PIECE_COUNT];
    PieceSet changed = 0;
    forEachPiece((before | after) & (candidates | (before ^ after)), [&](int n) {
        codes[n] = after & pieceBit(n) ? threatCode<S>(st, n) : 0;
        if (codes[n] != p.threatCodes[n]) changed |= pieceBit(n);
    });
    if (!changed) return;
    const CommonPart old = threatTermsTouching(before, changed, p.threatCodes);
    forEachPiece(changed, [&](int n) { p.threatCodes[n] = codes[n]; });
    const CommonPart now = threatTermsTouching(after, changed, p.threatCodes);
    addToCommonTerm(p, now.term - old.term);
    p.threatValues[sideIndex(S)] += signedFor(S, now.values - old.values);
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

// The kind of S's cheapest piece on q, a square of S's promotion rank, when
// the square is empty, S controls it and the kind is unpromoted; else 0.
template <Side S>
uint8_t zoneControlKindOn(const BoardState& st, int q) {
    constexpr int si = sideIndex(S);
    if (!st.board[q].isEmpty()) return 0;
    const SquareEffect e = st.effects[q];
    const PieceSet attackers = effectPieces(e) & st.onBoard[si];
    int own = effectCount(e, S);
    const int theirs = effectCount(e, opponent(S));
    // A long piece behind an attacker wins an even exchange.
    if (own == theirs && theirs > 0 && backedAttacker(st, attackers, q, st.onBoard[si])) ++own;
    if (theirs >= own) return 0;
    const Ptype kind = cheapestAttacker(st, attackers);
    return isBasic(kind) ? uint8_t(kind) : 0;
}

// The terms of n squares controlled by kind index k (kind - 8).
CommonPart zoneControlTerms(int k, int n) {
    const EvalTables& tables = evalTables();
    CommonPart part{0, {}};
    if (n == 0) return part;
    const int32_t* weights = tables.progressTables.zoneControlWeights;
    part.term = weights[8 + k] + int64_t(n - 1) * weights[k];
    part.values = tables.zoneControlFirstValues[k];
    for (int i = 1; i < n; ++i) part.values += tables.zoneControlMoreValues[k];
    return part;
}

// S's promotion-rank control after looking again at the squares `recheck`.
template <Side S>
void updateZoneControl(NewProgress& p, const BoardState& st, SquareSet recheck) {
    constexpr int si = sideIndex(S);
    uint8_t* const counts = p.zoneControlCount[si];
    uint8_t old[8];
    std::copy(counts, counts + 8, old);
    recheck.forEachSquare([&](int q) {
        uint8_t& kind = p.zoneControlKind[si][fileOf(q)];
        const uint8_t now = zoneControlKindOn<S>(st, q);
        if (now == kind) return;
        if (kind) --counts[kind - 8];
        if (now) ++counts[now - 8];
        kind = now;
    });
    if (std::equal(counts, counts + 8, old)) return;
    for (int k = 0; k < 8; ++k) {
        if (counts[k] == old[k]) continue;
        const CommonPart was = zoneControlTerms(k, old[k]), is = zoneControlTerms(k, counts[k]);
        addToCommonTerm(p, is.term - was.term);
        p.zoneControlValues += signedFor(S, is.values - was.values);
    }
}

// The squares of S's promotion rank whose control a move may have changed:
// those it touched, and the evenly held ones that a piece of S attacks whose
// backing long piece of S may have come or gone (the square untouched).
template <Side S>
SquareSet zoneSquaresToRecheck(const BoardState& st, const BoardState& before, Move move) {
    constexpr int si = sideIndex(S);
    const SquareSet rank = THIRD_RANK_SETS[si];
    SquareSet recheck = st.touchedSquares & rank;
    // A backing changes only with a line of a long piece of S, and the piece
    // at its end is then in S's set of changed targets. The moved piece's
    // squares are all touched, and a knight is never backed.
    if (!(effectLongPieces(st.changedEffects) & (before.onBoard[si] | st.onBoard[si]))) return recheck;
    const PieceSet unbacked = pieceBit(st.board[move.to()].number()) | (PTYPE_PIECE_MASK[KNIGHT] & ~st.promoted);
    const PieceSet backed = st.effectedChanged[si] & st.onBoard[si] & ~unbacked;
    if (!backed) return recheck;
    (rank & ~recheck).forEachSquare([&](int q) {
        const SquareEffect e = st.effects[q];
        const int theirs = effectCount(e, opponent(S));
        if (theirs > 0 && effectCount(e, S) == theirs && (effectPieces(e) & backed)) recheck |= SINGLE_SQUARE_SET[q];
    });
    return recheck;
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

// The shared term with the threat and zone-control values from scratch.
// Every field is overwritten: the object may hold another position.
void setUpCommonTerm(NewProgress& p, const BoardState& st) {
    const ProgressTables& t = evalTables().progressTables;
    p.facingPawnFiles = facingPawnFiles(st);
    p.handPresence[0] = handPresence(st, 0);
    p.handPresence[1] = handPresence(st, 1);
    p.commonTerm = int32_t(handPieceTerm(st) + t.facingPawnWeights[p.facingPawnFiles] +
                           t.handPresenceValues[p.handPresence[0]] + t.handPresenceValues[p.handPresence[1]]);
    // The threats and the zone control as changes from nothing.
    std::fill(std::begin(p.threatCodes), std::end(p.threatCodes), 0);
    p.threatValues[0] = p.threatValues[1] = p.zoneControlValues = StageValues{};
    updateThreats<BLACK>(p, st, 0, ALL_PIECES_MASK);
    updateThreats<WHITE>(p, st, 0, ALL_PIECES_MASK);
    for (int si = 0; si < 2; ++si) {
        std::fill(std::begin(p.zoneControlKind[si]), std::end(p.zoneControlKind[si]), uint8_t(0));
        std::fill(std::begin(p.zoneControlCount[si]), std::end(p.zoneControlCount[si]), uint8_t(0));
    }
    updateZoneControl<BLACK>(p, st, THIRD_RANK_SETS[0]);
    updateZoneControl<WHITE>(p, st, THIRD_RANK_SETS[1]);
}

// The shared term after a move by M, following only what the move changed.
template <Side M>
void updateCommonTerm(NewProgress& p, const BoardState& st, const BoardState& before, Move move) {
    const ProgressTables& t = evalTables().progressTables;
    constexpr int mi = sideIndex(M);
    int64_t change = 0;
    // A capture adds a hand piece, a drop takes one away.
    if (move.isCapture()) {
        const Ptype kind = unpromote(move.capturedPtype());
        change += t.handPieceWeights[FIRST_PIECE_NUMBER[kind] + st.handCount[mi][kind - 8] - 1];
    } else if (move.isDrop()) {
        const Ptype kind = move.ptype();
        change -= t.handPieceWeights[FIRST_PIECE_NUMBER[kind] + st.handCount[mi][kind - 8]];
    }
    if (move.isCapture() || move.isDrop()) {
        const int32_t presence = handPresence(st, mi);
        change += int64_t(t.handPresenceValues[presence]) - t.handPresenceValues[p.handPresence[mi]];
        p.handPresence[mi] = presence;
    }
    // Only a pawn that moves, is dropped or is taken changes a pawn file.
    if (move.ptype() == PAWN || move.capturedPtype() == PAWN) {
        const int files = facingPawnFiles(st);
        change += int64_t(t.facingPawnWeights[files]) - t.facingPawnWeights[p.facingPawnFiles];
        p.facingPawnFiles = files;
    }
    addToCommonTerm(p, change);

    // Every piece on a square whose effects changed is among these: its code
    // can have changed, no other piece's.
    const PieceSet touchedPieces = st.effectedChanged[0] | st.effectedChanged[1];
    updateThreats<BLACK>(p, st, threatenedPieces<BLACK>(before), touchedPieces);
    updateThreats<WHITE>(p, st, threatenedPieces<WHITE>(before), touchedPieces);
    updateZoneControl<BLACK>(p, st, zoneSquaresToRecheck<BLACK>(st, before, move));
    updateZoneControl<WHITE>(p, st, zoneSquaresToRecheck<WHITE>(st, before, move));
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
    updateCommonTerm<M>(p, st, before, move);
}

template void updateProgress<BLACK>(OpenMidEndingEval&, const BoardState&, Move, const OpenMidEndingEval*);
template void updateProgress<WHITE>(OpenMidEndingEval&, const BoardState&, Move, const OpenMidEndingEval*);

}  // namespace vek
