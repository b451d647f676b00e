// The rules that the node search and the quiescence search share: the
// tests at node entry, the table cut-off, the gains update and the scores of
// mates and draws.
#pragma once

#include <algorithm>
#include <cstdlib>

#include "board/board_state.h"
#include "board/move.h"
#include "movegen/mate_in_one.h"
#include "movegen/mate_solver.h"
#include "search/draw_value.h"
#include "search/gains_table.h"
#include "search/repetition.h"
#include "search/score.h"
#include "search/search_position.h"
#include "search/search_stack.h"
#include "search/transposition_table.h"

namespace vek {

enum NodeKind : bool { NON_PV = false, PV = true };

// The last move left the mover's own king attacked.
inline bool attacksOpponentKing(const BoardState& st) {
    return st.countOf(st.sideToMove, st.kingSquare(opponent(st.sideToMove))) != 0;
}

// A repetition scores at once: the side that checked all through the cycle
// loses (from the side to move's view, `ply - lossBase`), any other is a draw,
// and so is every result beyond the ply limit.
inline bool repetitionScore(const SearchPosition& pos, int ply, int lossBase, int& score) {
    const Repetition r = findRepetition(pos);
    if (r == Repetition::NONE) return false;
    if (r == Repetition::DRAW || ply > MAX_SEARCH_PLY)
        score = drawScore(pos.sideToMove());
    else
        score = r == Repetition::MOVER_CHECKED_THROUGHOUT ? ply - lossBase : SCORE_MATE - ply;
    return true;
}

// A pawn drop that leaves no reply is not a mate: the side that dropped it loses.
inline bool isPawnDrop(Move m) { return m.isDrop() && m.to() != 0 && m.ptype() == PAWN; }

// The short mate-by-checks test is worth running after a null move, a pass or
// a king move, when the defending king has a neighbour that only it guards.
inline bool mateByChecksWorthTrying(const BoardState& st, Move previous) {
    if (previous.to() != 0 && previous.ptype() != KING) return false;
    const KingNeighbourhoodInfo info = st.kingNeighbourhood[sideIndex(opponent(st.sideToMove))];
    return (info & 0xff0000ffull) != 0;  // bytes 0 and 3: drop squares only the king takes
}

inline constexpr int MATE_BY_CHECKS_DEPTH = 2;

// The mate tests of a first visit. The finders' mates score one above the
// same mate found by the move loop.
inline bool mateFoundAtEntry(const BoardState& st, SearchStackEntry* ss, bool inCheck, int& score) {
    if (!inCheck && findMateInOne(st, ss->bestMove)) {
        score = SCORE_MATE - ss->ply;
        return true;
    }
    if (mateByChecksWorthTrying(st, (ss - 1)->currentMove) &&
        solveMateByChecks(MATE_BY_CHECKS_DEPTH, st, ss->bestMove)) {
        score = SCORE_MATE - 2 - ss->ply;
        return true;
    }
    return false;
}

// The entry's search value at this ply, or SCORE_NONE when it holds none.
inline int tableValue(const TranspositionEntry& entry, int ply) {
    return entry.value == SCORE_NONE ? SCORE_NONE : scoreFromTable(entry.value, ply);
}

// A non-PV node may return the entry's value: deep enough, or a mate beyond
// the window, and bounded on the side that decides.
inline bool tableCutsNonPv(const TranspositionEntry& entry, int ttValue, int depth, int beta) {
    if (ttValue == SCORE_NONE) return false;
    if (!(entry.depth >= depth || ttValue >= std::max(beta, SCORE_MATE_THRESHOLD) ||
          ttValue < std::min(beta, -SCORE_MATE_THRESHOLD)))
        return false;
    return ttValue >= beta ? (entry.bound & BOUND_LOWER) != 0 : (entry.bound & BOUND_UPPER) != 0;
}

// The static value from the entry, when it holds one.
inline bool staticValueFromTable(const TranspositionEntry* entry, SearchStackEntry* ss) {
    if (!entry || entry->staticValue == SCORE_NONE) return false;
    ss->eval = entry->staticValue;
    ss->evalMargin = entry->staticMargin;
    return true;
}

// What the previous quiet move did to the static value, seen from its mover.
inline void updateGains(const SearchStackEntry* ss) {
    const Move previous = (ss - 1)->currentMove;
    if (previous.to() == 0 || previous.isCapture() || ss->eval == SCORE_NONE || (ss - 1)->eval == SCORE_NONE) return;
    gainsTable.update(previous, -ss->eval - (ss - 1)->eval);
}

// The singular test needs this depth and an entry no shallower than depth minus the slack.
inline constexpr int SINGULAR_DEPTH = 16;
inline constexpr int SINGULAR_ENTRY_SLACK = 6;

// The table move may be the only good one: a deep lower bound with a plain value.
inline bool isSingularCandidate(const TranspositionEntry* entry, int ttValue, int depth, Move excludedMove) {
    return depth >= SINGULAR_DEPTH && excludedMove == MOVE_NONE && entry && entry->move != 0 &&
           (entry->bound & BOUND_LOWER) && entry->depth >= depth - SINGULAR_ENTRY_SLACK && ttValue != SCORE_NONE &&
           std::abs(ttValue) < SCORE_KNOWN_WIN;
}

inline Bound boundOf(int best, int alpha, int beta) {
    return best >= beta ? BOUND_LOWER : best > alpha ? BOUND_EXACT : BOUND_UPPER;
}

}  // namespace vek
