/*
 * Checks a board state in two stages and names what disagrees. The plain position is tested first,
 * because the second stage rebuilds the derived fields from a copy of the state and compares them
 * one by one. Any mismatch among cells, piece words and hands is therefore reported as "board"
 * before a derived field is looked at.
 */
#include "board/state_check.h"

#include <cstring>

#include "board/parse_error.h"

namespace vek {

namespace {

template <typename T>
bool sameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Cells and piece words describe one position, and hands hold exactly the
// pieces without a square.
bool cellsAgreeWithPieces(const BoardState& st) {
    for (int s = 0; s < BOARD_CELLS; ++s) {
        const Piece w = st.board[s];
        if (!isOnBoard(s)) {
            if (w != PIECE_EDGE) return false;
        } else if (w.isPiece()) {
            // The number's range is tested first because it then selects a bit and an array entry.
            // The square test catches a piece word sitting in a cell other than its own.
            if (w.number() >= PIECE_COUNT || !(st.usedPieces & pieceBit(w.number())) || st.pieces[w.number()] != w ||
                w.square() != s)
                return false;
        } else if (w != PIECE_EMPTY) {
            return false;
        }
    }
    // The reverse direction: the loop over cells cannot notice a piece in play that appears in no
    // cell, or a hand bit for an unused number.
    for (int n = 0; n < PIECE_COUNT; ++n) {
        const Piece p = st.pieces[n];
        if (!(st.usedPieces & pieceBit(n))) {
            if (p != PIECE_EDGE || ((st.hand[0] | st.hand[1]) & pieceBit(n))) return false;
            continue;
        }
        // Promotion changes bit 3 alone, so the low three bits identify the kind either way: PAWN
        // 10 and PPAWN 2 both give 2.
        if (p.number() != n || (p.ptype() & 7) != (PIECE_KIND_BY_NUMBER[n] & 7)) return false;
        const bool inHand = (st.hand[sideIndex(p.owner())] & pieceBit(n)) != 0;
        const bool inOtherHand = (st.hand[sideIndex(opponent(p.owner()))] & pieceBit(n)) != 0;
        // A piece is in its owner's hand exactly when its square is 0, and it must then be
        // unpromoted.
        if (inOtherHand || inHand != (p.square() == 0) || (inHand && !isBasic(p.ptype()))) return false;
        if (!inHand && st.board[p.square()] != p) return false;
    }
    return true;
}

}  // namespace

const char* staleDerivedField(const BoardState& st) {
    if (!cellsAgreeWithPieces(st)) return "board";
    BoardState rebuilt = st;
    try {
        rebuildDerivedState(rebuilt);
    } catch (const DoublePawnError&) {
        // Two unpromoted pawns of a side on one file cannot be held in a table with one square per
        // file, so the failed rebuild is reported under that table's name.
        return "pawnSquare";
    }
    if (!sameBytes(st.handCount, rebuilt.handCount)) return "handCount";
    if (!sameBytes(st.pawnSquare, rebuilt.pawnSquare)) return "pawnSquare";
    if (!sameBytes(st.effects, rebuilt.effects)) return "effects";
    if (!sameBytes(st.effectedPieces, rebuilt.effectedPieces)) return "effectedPieces";
    if (!sameBytes(st.longSource, rebuilt.longSource)) return "longSource";
    for (int n = FIRST_LONG_PIECE; n < PIECE_COUNT; ++n)
        if (st.pieces[n].isOnBoardPiece() &&
            !sameBytes(st.longRayEnd[n - FIRST_LONG_PIECE], rebuilt.longRayEnd[n - FIRST_LONG_PIECE]))
            return "longRayEnd";
    if (st.occupied != rebuilt.occupied) return "occupied";
    if (!sameBytes(st.onBoard, rebuilt.onBoard)) return "onBoard";
    if (st.promoted != rebuilt.promoted) return "promoted";
    if (!sameBytes(st.pinned, rebuilt.pinned)) return "pinned";
    if (!sameBytes(st.kingRayEnd, rebuilt.kingRayEnd)) return "kingRayEnd";
    if (!sameBytes(st.kingNeighbourhood, rebuilt.kingNeighbourhood)) return "kingNeighbourhood";
    return nullptr;
}

}  // namespace vek
