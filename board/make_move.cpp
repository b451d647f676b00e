/*
 * Updates a BoardState in place for one move, touching only the records and king lines that the
 * move affects. makeMove picks one of three routines by whether the move is a drop and whether the
 * destination is empty. Each routine saves the old pins, clears the change sets, shifts effects
 * and board cells in a fixed order, repairs the king rays on the new board, and ends with
 * settleArrival and finish, which compares the pins with the saved ones.
 */
#include "board/make_move.h"

#include <cassert>
#include <cstring>

#include "board/effect_update.h"

namespace vek {

namespace {

// The moved piece's word: the square moves with it, a promotion clears kind bit 3.
inline Piece movedWord(Piece w, int from, int to, bool promote) {
    // Adding the difference changes only the square part: from 0x78 to 0x77 adds -1.
    return Piece{(w.word + (to - from)) & ~(promote ? 1 << 19 : 0)};
}

// A piece's membership of both sides' effectedPieces after it arrives on a square.
inline void settleArrival(BoardState& st, int n, int to) {
    for (Side side : PLAYERS) {
        const int si = sideIndex(side);
        // The effects already lying on the destination decide this, so it must run after the last
        // change to the records.
        if (effectCount(st.effects[to], side))
            st.effectedPieces[si] |= pieceBit(n);
        else
            st.effectedPieces[si] &= ~pieceBit(n);
        st.effectedChanged[si] |= pieceBit(n);
    }
}

inline void finish(BoardState& st, const PieceSet oldPinned[2], int from, int to) {
    // Both ends are added because a change of occupant matters to a king next to them even where
    // no effect changed. refreshPins reads the result.
    st.touchedSquares = st.changedSquares | SINGLE_SQUARE_SET[from] | SINGLE_SQUARE_SET[to];
    refreshPins(st, oldPinned);
}

// Repairs the rays of both kings through the two squares of a move; `gone`
// are the pieces that can no longer be line blockers where they were.
template <Side S>
void repairKingLines(BoardState& st, PieceSet gone, int from, int to, int n) {
    constexpr Side O = opponent(S);
    if (n == kingNumber(S)) {
        // A king that moved has eight new lines, so nothing of the old rays can be reused.
        computePinMask(st, S);
    } else {
        // updateKingRay finds the old blocker through the board cell at the old ray end, which the
        // move has already changed, so these bits must be cleared here.
        st.pinned[sideIndex(S)] &= ~gone;
        int slot = 0;
        updateKingRay(st, from, slot, S);
        updateKingRay(st, to, slot, S);
    }
    st.pinned[sideIndex(O)] &= ~gone;
    // The slot starts afresh because direction codes are relative to one king; a code left from
    // the other king could skip a needed scan.
    int slot = 0;
    updateKingRay(st, from, slot, O);
    updateKingRay(st, to, slot, O);
}

template <Side S>
void nonCapture(BoardState& st, int from, int to, bool promote) {
    constexpr int si = sideIndex(S);
    const PieceSet oldPinned[2] = {st.pinned[0], st.pinned[1]};
    clearChangeSets(st);
    const Piece w = st.board[from];
    const int n = w.number();
    const Piece moved = movedWord(w, from, to, promote);
    st.pieces[n] = moved;

    removePieceEffects<S>(st, w.ptype(), from, n);
    // This must precede cutLongEffects, which writes the entries for the new square.
    std::memset(st.longSource[n], NO_LONG_SOURCE, sizeof st.longSource[n]);
    st.board[to] = moved;
    st.occupied ^= SINGLE_SQUARE_SET[from] | SINGLE_SQUARE_SET[to];
    if (moved.ptype() == PAWN) st.pawnSquare[si][fileOf(to)] = uint8_t(to);
    // The piece must still stand on `from` here: a ray crossing `to` may have ended at it, and
    // shiftRay takes the effect off an end cell only if it finds a piece there.
    cutLongEffects(st, to, n);
    st.board[from] = PIECE_EMPTY;
    // The piece already stands on `to`, so a ray reopened in that direction stops there. The
    // piece's own effects are added afterwards, or its new ray back over `from` would be extended
    // a second time.
    extendLongEffects(st, from, n);
    addPieceEffects<S>(st, moved.ptype(), to, n);

    repairKingLines<S>(st, pieceBit(n), from, to, n);
    if (promote) {
        st.promoted |= pieceBit(n);
        // A promoted pawn no longer counts for its file, and a pawn's move keeps the file, so the
        // entry of `to` is the one to clear.
        if (n < END_PIECE_NUMBER[PAWN]) st.pawnSquare[si][fileOf(to)] = 0;
    }
    settleArrival(st, n, to);
    finish(st, oldPinned, from, to);
}

template <Side S>
void drop(BoardState& st, int to, Ptype ptype) {
    constexpr int si = sideIndex(S);
    const PieceSet oldPinned[2] = {st.pinned[0], st.pinned[1]};
    assert(isHandKind(ptype) && (st.hand[si] & PTYPE_PIECE_MASK[ptype]) && "dropping a kind not in hand");
    assert(st.board[to].isEmpty());
    if (ptype == PAWN) st.pawnSquare[si][fileOf(to)] = uint8_t(to);
    const int n = lowestBit(st.hand[si] & PTYPE_PIECE_MASK[ptype]);
    // A piece in hand has square 0, so adding the destination sets its square.
    st.pieces[n].word += to;

    clearChangeSets(st);
    cutLongEffects(st, to, n);
    addPieceEffects<S>(st, ptype, to, n);
    st.board[to] = st.pieces[n];

    st.hand[si] &= ~pieceBit(n);
    // The king ray repair below needs this bit, because a slider counts as a pinning piece only
    // while it is in its side's onBoard set.
    st.onBoard[si] |= pieceBit(n);
    st.occupied |= SINGLE_SQUARE_SET[to];
    st.handCount[si][ptype - 8]--;

    int slot = 0;
    updateKingRay(st, to, slot, S);
    slot = 0;
    updateKingRay(st, to, slot, opponent(S));
    settleArrival(st, n, to);
    finish(st, oldPinned, to, to);
}

template <Side S>
void capture(BoardState& st, int from, int to, Piece victim, bool promote) {
    constexpr Side O = opponent(S);
    constexpr int si = sideIndex(S), oi = sideIndex(O);
    const PieceSet oldPinned[2] = {st.pinned[0], st.pinned[1]};
    const int d = victim.number();
    const Piece w = st.board[from];
    const int n = w.number();

    st.onBoard[oi] &= ~pieceBit(d);
    st.hand[si] |= pieceBit(d);
    // Only the origin is toggled, since the destination stays occupied.
    st.occupied ^= SINGLE_SQUARE_SET[from];
    const Piece moved = movedWord(w, from, to, promote);
    st.pieces[n] = moved;
    const Ptype handKind = unpromote(victim.ptype());
    st.pieces[d] = makePiece(S, 0, d, handKind);
    if (moved.ptype() == PAWN) st.pawnSquare[si][fileOf(to)] = uint8_t(to);
    // A promoted victim has no entry, and clearing one for it could erase another pawn on the
    // file.
    if (victim.ptype() == PAWN) st.pawnSquare[oi][fileOf(to)] = 0;
    st.handCount[si][handKind - 8]++;

    clearChangeSets(st);
    // The destination is never emptied, so no ray is cut or extended there; the pieces reaching it
    // are marked by hand, as their target changes.
    st.changedEffects = st.effects[to];
    // The victim's old kind and square are passed in because st.pieces[d] already describes it in
    // hand. Its effects must be gone before extendLongEffects looks up sliders through st.pieces.
    removePieceEffects<O>(st, victim.ptype(), to, d);
    removePieceEffects<S>(st, w.ptype(), from, n);
    st.board[from] = PIECE_EMPTY;
    // The victim is still on `to`, so a ray reopened towards it is recorded in its longSource row.
    // The row is therefore copied to the capturer only after this step.
    extendLongEffects(st, from, n);
    // Rays that stopped at the victim now stop at the capturer.
    std::memcpy(st.longSource[n], st.longSource[d], sizeof st.longSource[n]);
    std::memset(st.longSource[d], NO_LONG_SOURCE, sizeof st.longSource[d]);
    st.board[to] = moved;
    addPieceEffects<S>(st, moved.ptype(), to, n);

    repairKingLines<S>(st, pieceBit(d) | pieceBit(n), from, to, n);
    st.promoted &= ~pieceBit(d);
    st.effectedPieces[0] &= ~pieceBit(d);
    st.effectedPieces[1] &= ~pieceBit(d);
    if (promote) {
        st.promoted |= pieceBit(n);
        if (n < END_PIECE_NUMBER[PAWN]) st.pawnSquare[si][fileOf(to)] = 0;
    }
    settleArrival(st, n, to);
    finish(st, oldPinned, from, to);
}

}  // namespace

void clearChangeSets(BoardState& st) {
    st.changedSquares = {};
    st.touchedSquares = {};
    st.changedEffects = 0;
    st.effectedChanged[0] = st.effectedChanged[1] = 0;
}

void applyNonCaptureMove(BoardState& st, Side side, int from, int to, bool promote) {
    side == BLACK ? nonCapture<BLACK>(st, from, to, promote) : nonCapture<WHITE>(st, from, to, promote);
}

void applyDropMove(BoardState& st, Side side, int to, Ptype ptype) {
    side == BLACK ? drop<BLACK>(st, to, ptype) : drop<WHITE>(st, to, ptype);
}

void applyCaptureMove(BoardState& st, Side side, int from, int to, Piece captured, bool promote) {
    side == BLACK ? capture<BLACK>(st, from, to, captured, promote)
                  : capture<WHITE>(st, from, to, captured, promote);
}

void makeMove(BoardState& st, Move m) {
    const Side side = st.sideToMove;
    assert(m.isDrop() || (st.board[m.from()].isPiece() && st.board[m.from()].owner() == side));
    if (m.isDrop())
        applyDropMove(st, side, m.to(), m.kindAfterMove());
    else if (st.board[m.to()] == PIECE_EMPTY)
        applyNonCaptureMove(st, side, m.from(), m.to(), m.isPromotion());
    else
        applyCaptureMove(st, side, m.from(), m.to(), st.board[m.to()], m.isPromotion());
    st.sideToMove = opponent(side);
}

void makeMoveOrPass(BoardState& st, Move m) {
    if (m.word & 0xffff) {
        makeMove(st, m);
    } else {
        // A pass changes no square, so the sets of the previous move must not remain.
        clearChangeSets(st);
        st.sideToMove = opponent(st.sideToMove);
    }
}

}  // namespace vek
