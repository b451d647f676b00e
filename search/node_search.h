// The alpha-beta search below the root: the PV node (open window) and the
// non-PV node (null window, beta = alpha + 1), the move loop of a split
// point, and the quiescence search at the horizon. Each takes the thread's
// position and its stack entry for the node, and returns the score from the
// side to move's view (depths in half plies).
#pragma once

#include "search/node_rules.h"
#include "search/search_flags.h"
#include "search/search_position.h"
#include "search/search_stack.h"
#include "search/thread_pool.h"

namespace vek {

// The search stopped, or a split point above this thread's work cut off:
// whatever is searched from here on is thrown away.
inline bool stoppedHere(const SearchPosition& pos) {
    return searchFlags.stop || cutoffOnChain(threadPool, pos.threadIndex);
}

template <NodeKind K>
int searchNode(SearchPosition& pos, SearchStackEntry* ss, int alpha, int beta, int depth);

// The non-PV node, or the quiescence search from depth 1 down.
int searchOrQuiesce(SearchPosition& pos, SearchStackEntry* ss, int alpha, int beta, int depth);

// The move loop of the split point that ss->splitPoint names, on the
// thread's own position copy and stack entry copy (see copySplitStack): it
// takes moves from the shared picker until it is empty or the shared best
// value reaches beta, and leaves the record when done.
template <NodeKind K>
void searchAtSplit(SearchPosition& pos, SearchStackEntry* ss, int alpha, int beta, int depth);

// Captures, promotions and, down to depth -2, quiet checks (every evasion in
// check), with the static value as the stand-pat bound; depth 0, -2, -4 ...
template <NodeKind K>
int quiesce(SearchPosition& pos, SearchStackEntry* ss, int alpha, int beta, int depth);

}  // namespace vek
