#include "eval/drop_forks.h"

#include <algorithm>
#include <iterator>

#include "board/tables.h"
#include "eval/evaluation_tables.h"
#include "movegen/square_control.h"

namespace vek {

void setUpDropForkTable(const Weights& w) { setUpKindPairTable(w, evalTables().dropForkTable); }

namespace {

constexpr int sign(int x) { return (x > 0) - (x < 0); }
constexpr bool onBoardCoordinates(int file, int rank) { return file >= 1 && file <= 9 && rank >= 1 && rank <= 9; }

// The cells strictly between two squares on one line are all empty: the two
// rays towards each other overlap on exactly those cells.
bool emptyBetween(const BoardState& st, int a, int b) {
    const int d = DIRECTION_BY_DIFFERENCE[differenceIndex(a, b)];
    return (RAY_SETS[a][d] & RAY_SETS[b][oppositeDirection(d)] & st.occupied).empty();
}

// A drop square off both targets' line: on the board, empty, not controlled by
// T, with open lines to both.
template <Side T>
bool dropSquareQualifies(const BoardState& st, int file, int rank, int s1, int s2) {
    if (!onBoardCoordinates(file, rank)) return false;
    const int s = makeSquare(file, rank);
    return st.board[s].isEmpty() && !controlsSquare(st, T, s) && emptyBetween(st, s, s1) && emptyBetween(st, s, s2);
}

// Targets on one line: a drop between them attacks both, so they fork when the
// squares between are empty and one of them, tried from s2, is not controlled
// by T (none when the targets stand side by side).
template <Side T>
bool forksBetween(const BoardState& st, int s1, int s2) {
    if (!emptyBetween(st, s2, s1)) return false;
    const int step = 16 * sign(fileOf(s1) - fileOf(s2)) + sign(rankOf(s1) - rankOf(s2));
    for (int t = s2 + step; t != s1; t += step)
        if (!controlsSquare(st, T, t)) return true;
    return false;
}

template <Side S>
bool hasMajorInHand(const BoardState& st, Ptype kind) {
    return st.handCount[sideIndex(S)][kind - 8] != 0;
}

}  // namespace

template <Side T>
bool bishopCanFork(const BoardState& st, int s1, int s2) {
    const int dx = fileOf(s2) - fileOf(s1), dy = rankOf(s2) - rankOf(s1);
    if (dx == dy || dx == -dy) return forksBetween<T>(st, s1, s2);
    // Where a diagonal through s1 crosses one through s2.
    const int d = (dy + dx) / 2, g = (dx - dy) / 2;
    return dropSquareQualifies<T>(st, fileOf(s2) - d, rankOf(s2) - d, s1, s2) ||
           dropSquareQualifies<T>(st, fileOf(s2) - g, rankOf(s2) + g, s1, s2);
}

template <Side T>
bool rookCanFork(const BoardState& st, int s1, int s2) {
    if (fileOf(s1) == fileOf(s2) || rankOf(s1) == rankOf(s2)) return forksBetween<T>(st, s1, s2);
    return dropSquareQualifies<T>(st, fileOf(s1), rankOf(s2), s1, s2) ||
           dropSquareQualifies<T>(st, fileOf(s2), rankOf(s1), s1, s2);
}

template <Side T>
StageValuesPair dropForkTargetsValue(const BoardState& st, PieceSet targets) {
    constexpr Side A = opponent(T);
    StageValuesPair result{};
    auto take = [&](int h, Piece p1, Piece p2) {
        addForkPair<T>(result, evalTables().dropForkTable[256 * h + 16 * p1.ptype() + p2.ptype()]);
    };
    // Every pair of the set, lower piece number first.
    auto forEachPair = [&st](PieceSet set, auto&& f) {
        while (set) {
            const Piece p1 = st.pieces[popLowestPiece(set)];
            forEachPiece(set, [&](int n) { f(p1, st.pieces[n]); });
        }
    };

    if (hasMajorInHand<A>(st, BISHOP)) {
        // A bishop only reaches squares of its own colour.
        PieceSet light = 0;
        forEachPiece(targets, [&](int n) {
            const int s = st.pieces[n].square();
            if ((fileOf(s) + rankOf(s)) % 2 == 0) light |= pieceBit(n);
        });
        for (const PieceSet part : {light, targets & ~light})
            forEachPair(part, [&](Piece p1, Piece p2) {
                if (bishopCanFork<T>(st, p1.square(), p2.square())) take(0, p1, p2);
            });
    }
    if (hasMajorInHand<A>(st, ROOK))
        forEachPair(targets, [&](Piece p1, Piece p2) {
            if (rookCanFork<T>(st, p1.square(), p2.square())) take(1, p1, p2);
        });
    return result;
}

namespace {

template <Side T>
PieceSet dropForkTargets(const BoardState& st) {
    const PieceSet loose = ~(st.effectedPieces[0] | st.effectedPieces[1]) & ~rangeMask(0, END_PIECE_NUMBER[PAWN]);
    return (st.onBoard[sideIndex(T)] & loose) | pieceBit(kingNumber(T));
}

template <Side S>
bool canDropMajor(const BoardState& st) {
    return hasMajorInHand<S>(st, BISHOP) || hasMajorInHand<S>(st, ROOK);
}

}  // namespace

StageValuesPair dropForkValue(const BoardState& st) {
    StageValuesPair result{};
    if (canDropMajor<BLACK>(st)) result += dropForkTargetsValue<WHITE>(st, dropForkTargets<WHITE>(st));
    if (canDropMajor<WHITE>(st)) result += dropForkTargetsValue<BLACK>(st, dropForkTargets<BLACK>(st));
    return result;
}

template bool bishopCanFork<BLACK>(const BoardState&, int, int);
template bool bishopCanFork<WHITE>(const BoardState&, int, int);
template bool rookCanFork<BLACK>(const BoardState&, int, int);
template bool rookCanFork<WHITE>(const BoardState&, int, int);
template StageValuesPair dropForkTargetsValue<BLACK>(const BoardState&, PieceSet);
template StageValuesPair dropForkTargetsValue<WHITE>(const BoardState&, PieceSet);

}  // namespace vek
