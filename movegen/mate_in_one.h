// The mate-in-one finder. It neither generates nor makes moves: it reads the
// defender's neighbourhood word, the effect records and the start-up tables,
// and looks for three shapes only: a board move onto a square next to the
// king, a knight check when the king has no escape, and a drop next to the
// king. Any mate it reports is a mate; mates of other shapes (long-range or
// discovered checks, drops at a distance) are not found.
//
// S is always the attacker: the side to move, which must not be in check. N[c]
// is the defender king's neighbour in direction c of the defender's frame.
#pragma once

#include "board/board_state.h"
#include "board/move.h"

namespace vek {

// Writes a mating move of S to out and returns true, or returns false.
template <Side S>
bool findMateInOne(const BoardState& st, Move& out);
bool findMateInOneBlack(const BoardState& st, Move& out);
bool findMateInOneWhite(const BoardState& st, Move& out);
// The member for the side to move.
inline bool findMateInOne(const BoardState& st, Move& out) {
    return st.sideToMove == BLACK ? findMateInOneBlack(st, out) : findMateInOneWhite(st, out);
}

// The candidate scan against the king on `king` with neighbourhood word `info`:
// board moves next to the king, then knight checks, then drops next to it.
template <Side S>
bool scanMateInOne(const BoardState& st, KingNeighbourhoodInfo info, int king, Move& out);

// Whether `mover`, arriving on N[c] = `to` as `kind`, mates; writes the move.
template <Side S>
bool verifyMateMove(const BoardState& st, int king, KingNeighbourhoodInfo info, int c, int to, Piece mover, int kind,
                    Move& out);

// The knight check from `to` when the king has no escape: a move of one of
// `knights` (lowest number first), else, with a knight in hand, the drop.
template <Side S, bool KnightInHand>
bool findMatingMoveTo(const BoardState& st, int king, int to, KingNeighbourhoodInfo info, Move& out,
                      PieceSet knights);

// A knight on `to` would cut the file ray of a lance, rook or dragon behind it
// that alone guards a square next to the king.
template <Side S>
bool knightBlocksFileGuard(const BoardState& st, int to);
// A knight on `to` would cut the diagonal of a bishop or horse that alone
// guards N[U] or the square beyond it.
template <Side S>
bool knightBlocksDiagonalGuard(const BoardState& st, int to, int king, KingNeighbourhoodInfo info);

}  // namespace vek
