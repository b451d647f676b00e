#include "movegen/mate_solver.h"

#include <algorithm>
#include <ostream>

#include "board/make_move.h"
#include "board/move_text.h"
#include "movegen/check_generators.h"
#include "movegen/mate_in_one.h"
#include "movegen/move_generators.h"

namespace vek {

namespace {

// Room for every move of a position, and for the few checks written twice.
constexpr int LIST_SIZE = MAX_MOVES + 64;

bool attackerInCheck(const BoardState& st, Side attacker) {
    return st.countOf(opponent(attacker), st.kingSquare(attacker)) != 0;
}

bool solve(int n, const BoardState& st, Move& out, SolveControl* control) {
    if (n <= 1) return false;
    const Side attacker = st.sideToMove;
    if (attackerInCheck(st, attacker)) return false;
    Move checks[LIST_SIZE];
    const MoveList checksEnd = generateChecks(st, st.kingSquare(opponent(attacker)), checks);
    for (const Move* c = checks; c != checksEnd; ++c) {
        if (control && control->interrupted()) return false;
        BoardState afterCheck = st;
        makeMove(afterCheck, *c);
        Move replies[LIST_SIZE];
        const MoveList repliesEnd = generateEvasionMoves(afterCheck, replies);
        bool refuted = false;
        for (const Move* r = replies; r != repliesEnd && !refuted; ++r) {
            BoardState afterReply = afterCheck;
            makeMove(afterReply, *r);
            Move next;
            // A reply that checks the attacker refutes the check at every depth.
            refuted = attackerInCheck(afterReply, attacker) ||
                      (n - 2 > 0 ? !solve(n - 2, afterReply, next, control) : !findMateInOne(afterReply, next));
        }
        if (control && control->stopped) return false;
        if (!refuted) {
            out = *c;
            return true;
        }
    }
    return false;
}

// Short mates first, so that one is answered before the long lines of a
// deep request are searched: depth 3 accepts only the checks that leave no
// reply, which every depth from 2 accepts too; then the depths of n's parity
// up to n, each proving mates two plies longer than the one before.
bool solveShortestMate(int n, const BoardState& st, Move& out, SolveControl* control) {
    if (n < 2) return false;
    if (solve(3, st, out, control)) return true;
    for (int depth = n % 2 ? 5 : 2; depth <= n; depth += 2) {
        if (control && control->stopped) return false;
        if (solve(depth, st, out, control)) return true;
    }
    return false;
}

}  // namespace

bool solveMateByChecks(int depth, const BoardState& st, Move& out, SolveControl* control) {
    return solve(std::min(depth, MAX_MATE_DEPTH), st, out, control);
}

std::ostream& answerGoMate(std::ostream& os, const BoardState& st, int depth, SolveControl* control) {
    Move mate = MOVE_NONE;
    bool found;
    if (depth <= 0)
        found = !attackerInCheck(st, st.sideToMove) && findMateInOne(st, mate);
    else
        found = solveShortestMate(std::min(depth, MAX_MATE_DEPTH), st, mate, control);
    return os << "checkmate " << (found ? protocolMoveText(mate) : "timeout") << std::endl;
}

}  // namespace vek
