#include "movegen/primitives.h"

namespace vek {

// One pass over the files (9 to 1) and, within a file, relative ranks 1, 2,
// then 3 to 9, writing every kind the side may drop on each empty square.
template <Side S>
void generateDrops(const BoardState& st, ScoredMove*& out) {
    constexpr int si = sideIndex(S);
    uint32_t all[7], lowRank[7], backRank[7];  // move words without the square
    int allCount = 0, lowCount = 0, backCount = 0;
    bool pawnInHand = false;
    for (Ptype kind : HAND_PTYPE_ORDER) {
        if (st.handCount[si][kind - 8] == 0) continue;
        const uint32_t word = uint32_t(int32_t(makePtypeO(S, kind))) << 24;
        if (kind == PAWN) {
            pawnInHand = true;
            continue;  // kept apart: the two-pawn rule drops it file by file
        }
        all[allCount++] = word;
        if (farthestAllowedRank(kind) <= 2) lowRank[lowCount++] = word;
        if (farthestAllowedRank(kind) <= 1) backRank[backCount++] = word;
    }
    if (allCount == 0 && !pawnInHand) return;
    const uint32_t pawnWord = uint32_t(int32_t(makePtypeO(S, PAWN))) << 24;
    static_assert(farthestAllowedRank(PAWN) == 2);

    auto dropAll = [&](int to, const uint32_t* words, int count, bool withPawn) {
        if (!st.board[to].isEmpty()) return;
        for (int i = 0; i < count; ++i) emit(out, Move{int32_t(words[i] | uint32_t(to))});
        if (withPawn) emit(out, Move{int32_t(pawnWord | uint32_t(to))});
    };
    for (int file = 9; file >= 1; --file) {
        const bool pawnHere = pawnInHand && st.pawnSquare[si][file] == 0;
        if (allCount == 0 && !pawnHere) continue;
        dropAll(squareAtRelativeRank(S, file, 1), backRank, backCount, false);
        dropAll(squareAtRelativeRank(S, file, 2), lowRank, lowCount, pawnHere);
        for (int r = 3; r <= 9; ++r) dropAll(squareAtRelativeRank(S, file, r), all, allCount, pawnHere);
    }
}

template void generateDrops<BLACK>(const BoardState&, ScoredMove*&);
template void generateDrops<WHITE>(const BoardState&, ScoredMove*&);

bool isSafeMove(const BoardState& st, Move m) {
    if (m.isDrop()) return true;
    const Side side = st.sideToMove;
    if (m.kindAfterMove() == KING) return st.countOf(opponent(side), m.to()) == 0;
    const int n = st.board[m.from()].number();
    if (!(st.pinned[sideIndex(side)] & pieceBit(n))) return true;
    // Along the line through the own king, as the generators test it.
    return lineClass(m.from(), m.to()) == lineClass(m.from(), st.kingSquare(side));
}

}  // namespace vek
