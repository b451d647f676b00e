// The plain position: cells, piece words, hands, pawn files and side to move.
#pragma once

#include <cstdint>

#include "board/piece.h"
#include "board/sets.h"
#include "board/types.h"

namespace vek {

class SimpleState {
public:
    Piece board[BOARD_CELLS];  // PIECE_EMPTY on empty board squares, PIECE_EDGE elsewhere
    Piece pieces[PIECE_COUNT];  // PIECE_EDGE for numbers not in play
    PieceSet hand[2];
    uint8_t pawnSquare[2][16];  // by file 1..9: the unpromoted pawn's square, 0 for none
    uint8_t handCount[2][8];    // by basic kind - 8 (GOLD .. ROOK); the KING entry stays 0
    Side sideToMove = BLACK;
    PieceSet usedPieces = 0;

    // An empty board with nothing in hand, BLACK to move.
    SimpleState();

    // Places one piece (square 0: in hand) under the lowest free number of its
    // kind; kings take 30 (BLACK) or 31 (WHITE). Derived data is not touched:
    // rebuildDerivedState must follow. Throws PlacementError, leaving the
    // state unchanged, when the piece cannot be placed.
    void setPiece(Side side, int square, Ptype ptype);

    const Piece& pieceAt(int square) const { return board[square]; }
    int kingSquare(Side side) const { return pieces[kingNumber(side)].square(); }
};

}  // namespace vek
