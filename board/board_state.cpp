/*
 * Rebuilds the data derived from a plain position by going over the numbered pieces. The order
 * matters: hand counts and pawn files come first, then the effect records, then the piece sets
 * read from those records, and last the pins and king neighbourhoods, which depend on both.
 */
#include "board/board_state.h"

#include <bit>
#include <cstring>

#include "board/effect_update.h"
#include "board/parse_error.h"

namespace vek {

// longSource has no default initialiser, and a zero byte would name piece 0, so it is filled with
// the marker.
BoardState::BoardState() { std::memset(longSource, NO_LONG_SOURCE, sizeof longSource); }

BoardState::BoardState(const SimpleState& position) : SimpleState(position) {
    std::memset(longSource, NO_LONG_SOURCE, sizeof longSource);
    rebuildDerivedState(*this);
}

void checkHandsAndPawnFiles(SimpleState& st) {
    for (int si = 0; si < 2; ++si)
        for (Ptype p : HAND_PTYPE_ORDER)
            st.handCount[si][p - 8] = uint8_t(bitCount(st.hand[si] & PTYPE_PIECE_MASK[p]));
    std::memset(st.pawnSquare, 0, sizeof st.pawnSquare);
    for (int n = FIRST_PIECE_NUMBER[PAWN]; n < END_PIECE_NUMBER[PAWN]; ++n) {
        const Piece p = st.pieces[n];
        // Promoted pawns are skipped, so one may share a file with an unpromoted pawn of its side.
        if (!p.isOnBoardPiece() || !isBasic(p.ptype())) continue;
        uint8_t& entry = st.pawnSquare[sideIndex(p.owner())][fileOf(p.square())];
        // Zero stands for a file without a pawn, as squares on the board are nonzero.
        if (entry != 0) throw DoublePawnError();
        entry = uint8_t(p.square());
    }
}

void rebuildEffectTable(BoardState& st) {
    std::memset(st.effects, 0, sizeof st.effects);
    st.effectedPieces[0] = st.effectedPieces[1] = 0;
    st.effectedChanged[0] = st.effectedChanged[1] = 0;
    std::memset(st.longSource, NO_LONG_SOURCE, sizeof st.longSource);
    for (int n = 0; n < PIECE_COUNT; ++n) {
        const Piece p = st.pieces[n];
        if (!(st.usedPieces & pieceBit(n)) || !p.isOnBoardPiece()) continue;
        addPieceEffects(st, p.owner(), p.ptype(), p.square(), n);
    }
}

void rebuildDerivedState(BoardState& st) {
    checkHandsAndPawnFiles(st);
    rebuildEffectTable(st);

    st.occupied = {};
    st.onBoard[0] = st.onBoard[1] = 0;
    st.promoted = 0;
    st.effectedPieces[0] = st.effectedPieces[1] = 0;
    st.effectedChanged[0] = st.effectedChanged[1] = 0;
    for (int n = 0; n < PIECE_COUNT; ++n) {
        const Piece p = st.pieces[n];
        if (!(st.usedPieces & pieceBit(n)) || !p.isOnBoardPiece()) continue;
        const int s = p.square();
        st.occupied |= SINGLE_SQUARE_SET[s];
        st.onBoard[sideIndex(p.owner())] |= pieceBit(n);
        if (!isBasic(p.ptype())) st.promoted |= pieceBit(n);
        for (Side side : PLAYERS) {
            if (effectCount(st.effects[s], side) == 0) continue;
            st.effectedPieces[sideIndex(side)] |= pieceBit(n);
            st.effectedChanged[sideIndex(side)] |= pieceBit(n);
        }
    }

    for (Side side : PLAYERS) {
        // The pins must come first because computeKingNeighbourhood reads pinned[side] to discount
        // pinned defenders.
        computePinMask(st, side);
        if (st.hasKing(side)) st.kingNeighbourhood[sideIndex(side)] = computeKingNeighbourhood(side, st);
    }
}

}  // namespace vek
