// The per-move steps of a node (extension, pruning, the reduced and full
// searches of one move) and the bookkeeping after its move loop: one body
// for the node loop, the split loop and the root.
#pragma once

#include "board/move.h"
#include "search/node_rules.h"
#include "search/search_position.h"
#include "search/search_stack.h"
#include "search/transposition_table.h"

namespace vek {

// What the move loop knows of its node.
struct NodeFrame {
    SearchPosition& pos;
    SearchStackEntry* ss;
    int depth;
    bool inCheck;
    bool improving;
    int futilityBase;
    Move ttMove;
    Move threatMove;
    bool singularCandidate;
    int ttValue;     // for the singular test
    Move* quiets;    // the quiet moves searched, for the history update; null at a split point
    int quietCount;
};

// The frame of a node's move loop, once the table and the static value are known.
inline NodeFrame moveLoopFrame(SearchPosition& pos, SearchStackEntry* ss, int depth, bool inCheck, Move ttMove,
                               Move threatMove, const TranspositionEntry* entry, int ttValue, Move* quiets) {
    return {pos,
            ss,
            depth,
            inCheck,
            ss->eval >= (ss - 2)->eval,
            ss->eval + ss->evalMargin,
            ttMove,
            threatMove,
            isSingularCandidate(entry, ttValue, depth, ss->excludedMove),
            ttValue,
            quiets,
            0};
}

// The frame of a split point's move loop, on a thread's own copies of the
// position and the node's entry: no table move, no singular test and no list
// of quiet moves.
inline NodeFrame splitLoopFrame(SearchPosition& pos, SearchStackEntry* ss, int depth, bool inCheck, Move threatMove) {
    return {pos, ss, depth, inCheck, ss->eval >= (ss - 2)->eval, ss->eval + ss->evalMargin, MOVE_NONE, threatMove, false,
            SCORE_NONE, nullptr, 0};
}

struct MoveResult {
    enum Kind { SKIPPED, PRUNED, SEARCHED } kind;
    int value;  // the child's score, or the futility value of a pruned move
};

// How a PV node windows one move: the full window from fullAlpha at once,
// or a null window first and the full window again when that beats alpha
// (while below beta, or also at and above it when researchAtBeta).
struct PvWindow {
    bool full;
    int fullAlpha;
    bool researchAtBeta;
};

// The node's first move gets the full window; the others prove themselves first.
inline PvWindow nodePvWindow(int moveCount, int alpha) { return {moveCount == 1, alpha, false}; }

template <NodeKind K>
MoveResult searchMove(NodeFrame& f, Move move, int moveCount, int alpha, int beta, int best, PvWindow window);

// After a node's move loop, unless the search was stopped: the table entry,
// and for a quiet move that cut off, the killers and the history.
void recordNodeResult(const NodeFrame& f, PositionKey key, int best, int alphaAtEntry, int beta);

}  // namespace vek
