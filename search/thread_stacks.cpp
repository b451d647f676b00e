/*
 * Resets one thread's stacks for a new root; the entries are cleared first, since that would wipe
 * the negative plies set after it.
 */
#include "search/thread_stacks.h"

#include <iterator>

namespace vek {

SearchStackEntry* prepareRootStacks(ThreadStacks& stacks, SearchPosition& position) {
    for (SearchStackEntry& entry : stacks.entries) entry = SearchStackEntry{};
    SearchStackEntry* root = stacks.atPly(0);
    (root - 1)->ply = -1;
    (root - 2)->ply = -2;
    buildEvaluation(stacks.evals[0], position.state());
    position.eval = &stacks.evals[0];
    position.evalEnd = std::end(stacks.evals);
    return root;
}

}  // namespace vek
