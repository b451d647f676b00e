/*
 * Starts a position empty and fills it one piece at a time. Each placement picks a free piece
 * number, then stores one piece word under that number and also in its cell, or sets the number's
 * bit in a hand when the square is 0.
 */
#include "board/simple_state.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "board/parse_error.h"
#include "board/printers.h"

namespace vek {

SimpleState::SimpleState() {
    for (int s = 0; s < BOARD_CELLS; ++s) board[s] = isOnBoard(s) ? PIECE_EMPTY : PIECE_EDGE;
    std::fill(std::begin(pieces), std::end(pieces), PIECE_EDGE);
    hand[0] = hand[1] = 0;
    std::memset(pawnSquare, 0, sizeof pawnSquare);
    std::memset(handCount, 0, sizeof handCount);
}

void SimpleState::setPiece(Side side, int square, Ptype ptype) {
    auto fail = [&](const char* why) {
        throw PlacementError(std::string("vek::SimpleState::setPiece! ") + why + " " + ptypeName(ptype) +
                             " " + squareText(square) + " " + (side == BLACK ? "+" : "-"));
    };
    if (ptype <= EDGE) fail("not a piece kind");
    // The range tests come before the cell is read, so a bad square never indexes the board.
    if (square != 0 && (square < 0 || square >= BOARD_CELLS || !board[square].isEmpty())) fail("no room for");

    int number = -1;
    if (ptype == KING) {
        if (!(usedPieces & pieceBit(kingNumber(side)))) number = kingNumber(side);
    } else {
        const PieceSet free = PTYPE_PIECE_MASK[ptype] & ~usedPieces;
        if (free) number = lowestBit(free);
    }
    // Nothing has been written up to here, which is why a throw leaves the state unchanged.
    if (number < 0) fail("maybe too many pieces");

    usedPieces |= pieceBit(number);
    const Piece word = makePiece(side, square, number, ptype);
    pieces[number] = word;
    if (square == 0) {
        hand[sideIndex(side)] |= pieceBit(number);
        return;
    }
    board[square] = word;
    // Promoted pawns are not recorded. A pawn on file 7, rank 7 stands on 7*16+7+1 = 120 and is
    // stored under file 7.
    if (ptype == PAWN) pawnSquare[sideIndex(side)][fileOf(square)] = uint8_t(square);
}

}  // namespace vek
