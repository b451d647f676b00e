// The search's generators. They write moves for the side to move and return
// the end of what they wrote. Their orders are part of their contract: the
// move orderer sorts stably, so equal scores keep the generation order.
//
// Not in check: generateCaptures and generateNonCaptures together write
// exactly the moves of generateAllMoves, each legal but for a mating pawn
// drop. In check: generateEvasions, and only then.
#pragma once

#include "board/board_state.h"
#include "movegen/scored_move.h"

namespace vek {

// Captures grouped by victim (lowest piece number first), then the
// non-capturing promotions.
ScoredMove* generateCaptures(const BoardState& st, ScoredMove* first);
// Every other move: piece moves, king moves, drops last.
ScoredMove* generateNonCaptures(const BoardState& st, ScoredMove* first);
// The answers to a check: captures of the checker, king moves, interpositions.
ScoredMove* generateEvasions(const BoardState& st, ScoredMove* first);
// The same answers as plain move words, for the mate solver.
MoveList generateEvasionMoves(const BoardState& st, MoveList first);
// Every move of a side that is not in check.
ScoredMove* generateAllMoves(const BoardState& st, ScoredMove* first);

// The side to move is in check.
inline bool inCheck(const BoardState& st) {
    return st.countOf(opponent(st.sideToMove), st.kingSquare(st.sideToMove)) != 0;
}

// generateEvasions in check, generateAllMoves otherwise.
ScoredMove* generateLegalMoves(const BoardState& st, ScoredMove* first);

}  // namespace vek
