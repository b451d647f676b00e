#include "eval/silver_forks.h"

#include "eval/evaluation_tables.h"
#include "eval/weights.h"

namespace vek {

namespace {

StageValuesPair forkPair(int i) {
    return {evalTables().silverForkTable[2 * i], evalTables().silverForkTable[2 * i + 1]};
}

// The forks of O's rooks and golds in O's camp by a silver of the other side
// in hand. A try gives the offsets from the piece of the drop square and, for
// a gold, of the square beside it; the second target lies at twice the offset
// of the drop square (rook) or of the square beside (gold).
template <Side O>
StageValuesPair silverForksAgainst(const BoardState& st) {
    constexpr Side S = opponent(O);
    constexpr int sign = S == BLACK ? 1 : -1;
    constexpr int rookTries[2] = {17 * sign, -15 * sign};
    constexpr struct {
        int drop, beside;
    } goldTries[2] = {{15 * sign, 16 * sign}, {-17 * sign, -16 * sign}};

    auto inCamp = [](int s) { return relativeRankOf(O, s) >= 7; };
    auto defended = [&](int s) { return st.countOf(O, s) != 0; };
    // The drop square is tested first: a square beyond it is read only when
    // it is a board square, so no try reads past the cells.
    auto dropSquareOpen = [&](int s) { return st.board[s].isEmpty() && st.countOf(O, s) == 0; };
    auto rookOrGold = [&](int s) {
        const Piece w = st.board[s];
        return w.isPiece() && w.owner() == O && (w.ptype() == ROOK || w.ptype() == GOLD);
    };

    StageValuesPair result{};
    forEachPiece(st.onBoard[sideIndex(O)] & PTYPE_PIECE_MASK[ROOK] & ~st.promoted, [&](int n) {
        const int w = st.pieces[n].square();
        if (!inCamp(w)) return;
        for (const int step : rookTries) {
            const int d = w + step, t = d + step;
            if (!dropSquareOpen(d) || !rookOrGold(t)) continue;
            addForkPair<O>(result, forkPair(st.board[t].ptype() == ROOK ? 0 : defended(t) ? 1 : 2));
            return;
        }
    });
    forEachPiece(st.onBoard[sideIndex(O)] & PTYPE_PIECE_MASK[GOLD], [&](int n) {
        const int g = st.pieces[n].square();
        if (!inCamp(g)) return;
        for (const auto& tryAt : goldTries) {
            const int d = g + tryAt.drop, m = g + tryAt.beside, t = g + 2 * tryAt.beside;
            if (!dropSquareOpen(d) || !rookOrGold(t)) continue;
            const Piece beside = st.board[m];
            const bool loose = !defended(g) && !(st.board[t].ptype() == GOLD && defended(t));
            const bool besideTaken = (beside.isPiece() && beside.owner() == O) || st.countOf(S, m) != 0;
            addForkPair<O>(result, forkPair(loose && besideTaken ? 3 : 4));
            return;
        }
    });
    return result;
}

template <Side S>
bool hasSilverInHand(const BoardState& st) {
    return st.handCount[sideIndex(S)][SILVER - 8] != 0;
}

}  // namespace

StageValuesPair silverForkValue(const BoardState& st) {
    StageValuesPair result{};
    if (hasSilverInHand<BLACK>(st)) result += silverForksAgainst<WHITE>(st);
    if (hasSilverInHand<WHITE>(st)) result += silverForksAgainst<BLACK>(st);
    return result;
}

}  // namespace vek
