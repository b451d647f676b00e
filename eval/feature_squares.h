// Square measures, and the sign of a side's term, that many evaluation features share.
#pragma once

#include "board/move.h"
#include "board/types.h"
#include "eval/stage_values.h"

namespace vek {

// 0 on the rank farthest from the side, 8 on its own back rank.
constexpr int farSideRank(Side side, int square) { return relativeRankOf(side, square) - 1; }

// A square's file in the side's own frame (WHITE's board turned by half a turn).
constexpr int ownFile(Side side, int square) { return side == BLACK ? fileOf(square) : 10 - fileOf(square); }

// Files 6..9 are folded onto 4..1: a king there is scored as its mirror image.
constexpr int foldedFile(int file) { return file <= 5 ? file : 10 - file; }

// How far a file is from the nearer board edge: 0 for files 1 and 9, 4 for file 5.
constexpr int edgeDistanceClass(int file) { return foldedFile(file) - 1; }

// Each square of the 5 x 5 area round a king, clipped to the board, file by
// file and rank by rank (the order of KING_AREA_SETS): a file's squares are
// consecutive cells, so a scan needs no set walk.
template <typename F>
inline void forEachKingAreaSquare(int king, F&& f) {
    const int x = fileOf(king), y = rankOf(king);
    const int firstRank = y > 2 ? y - 2 : 1, lastRank = y < 8 ? y + 2 : 9;
    for (int file = x > 2 ? x - 2 : 1, lastFile = x < 8 ? x + 2 : 9; file <= lastFile; ++file)
        for (int q = makeSquare(file, firstRank), end = makeSquare(file, lastRank); q <= end; ++q) f(q);
}

// A term of the side's piece in BLACK's view.
constexpr StageValues signedFor(Side side, const StageValues& v) { return side == BLACK ? v : -v; }

// How a move by M changes a sum of one term per piece on the board, the term
// (owner, ptype, square) carrying its owner's sign: the mover leaves its
// origin unless dropped and arrives in its new form; a captured piece leaves.
template <Side M, typename Term>
StageValues movedPieceChange(Move move, Term&& term) {
    StageValues change = term(M, move.kindAfterMove(), move.to());
    if (!move.isDrop()) change -= term(M, move.ptype(), move.from());
    if (move.isCapture()) change -= term(opponent(M), move.capturedPtype(), move.to());
    return change;
}

}  // namespace vek
