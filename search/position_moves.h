// The generators and move tests on a search position: they read its current
// board state.
#pragma once

#include "movegen/check_generators.h"
#include "movegen/gives_check.h"
#include "movegen/move_generators.h"
#include "movegen/primitives.h"
#include "search/search_position.h"

namespace vek {

// Lets search code pass its SearchPosition straight to the generators and move tests, by
// forwarding to the functions of the same name on the current board state. Nothing is cached: each
// call reads p.state() afresh, so an answer holds only until the next move is made or unmade.
inline ScoredMove* generateCaptures(const SearchPosition& p, ScoredMove* first) { return generateCaptures(p.state(), first); }
inline ScoredMove* generateNonCaptures(const SearchPosition& p, ScoredMove* first) {
    return generateNonCaptures(p.state(), first);
}
inline ScoredMove* generateEvasions(const SearchPosition& p, ScoredMove* first) { return generateEvasions(p.state(), first); }
inline ScoredMove* generateAllMoves(const SearchPosition& p, ScoredMove* first) { return generateAllMoves(p.state(), first); }
inline ScoredMove* generateLegalMoves(const SearchPosition& p, ScoredMove* first) {
    return generateLegalMoves(p.state(), first);
}
inline ScoredMove* generateQuietChecks(const SearchPosition& p, ScoredMove* first) {
    return generateQuietChecks(p.state(), first);
}
// The argument type selects the board-state overload, so the wrapper does not call itself.
inline bool inCheck(const SearchPosition& p) { return inCheck(p.state()); }
inline bool isSafeMove(const SearchPosition& p, Move m) { return isSafeMove(p.state(), m); }
inline bool isCheckingMove(const SearchPosition& p, Move m) { return isCheckingMove(p.state(), m); }

}  // namespace vek
