// One entry of a thread's search stack per ply: what a node keeps for itself,
// for its children and for the move picker (killers, mate killer, static value).
#pragma once

#include <cstdint>

#include "board/move.h"

namespace vek {

struct SplitRecord;

struct SearchStackEntry {
    int32_t ply = 0;                  // distance from the root
    Move currentMove = MOVE_NONE;     // the move being searched from this node
    Move mateKiller = MOVE_NONE;      // a move that mated in one at this ply
    Move excludedMove = MOVE_NONE;    // left out by a singular test
    Move bestMove = MOVE_NONE;        // best move or refutation; also the mate finders' answer
    Move killers[2] = {MOVE_NONE, MOVE_NONE};
    int32_t reduction = 0;            // half plies taken off the move now searched
    int32_t eval = 0;                 // static value; SCORE_NONE in check
    int32_t evalMargin = 0;
    bool skipNullMove = false;        // the parent runs a null-move, verification, singular or IID search here
    bool mateTested = false;          // the mate tests of this node are done
    SplitRecord* splitPoint = nullptr;  // the split point whose moves this node searches
    int32_t futilityMoveCount = 0;    // move number of a quiet move that went through the pruning tests
};

// Plies beyond this are not searched: such a node scores a draw at once.
inline constexpr int MAX_SEARCH_PLY = 100;
// The root reads the entries one and two plies up.
inline constexpr int STACK_ENTRIES_BEFORE_ROOT = 2;
// The quiescence search stops at the same ply, so the deepest node entered
// has ply MAX_SEARCH_PLY + 1 and returns before it makes a move; a node
// clears the two entries below its own.
inline constexpr int SEARCH_STACK_SIZE = STACK_ENTRIES_BEFORE_ROOT + MAX_SEARCH_PLY + 4;
// The root's evaluation object and one per move down to that deepest node.
inline constexpr int EVAL_STACK_SIZE = MAX_SEARCH_PLY + 2;

}  // namespace vek
