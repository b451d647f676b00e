// A searching thread's own stacks: the search-stack entries, indexed by ply
// from two entries before the root, and the evaluation objects of the
// positions on its current path.
#pragma once

#include "eval/evaluation.h"
#include "search/search_position.h"
#include "search/search_stack.h"

namespace vek {

struct ThreadStacks {
    SearchStackEntry entries[SEARCH_STACK_SIZE];
    OpenMidEndingEval evals[EVAL_STACK_SIZE];

    SearchStackEntry* atPly(int ply) { return entries + STACK_ENTRIES_BEFORE_ROOT + ply; }
};

// Clears the entries, builds the position's evaluation from scratch into the
// first slot and makes the stack the position's; returns the root entry (ply 0).
SearchStackEntry* prepareRootStacks(ThreadStacks& stacks, SearchPosition& position);

}  // namespace vek
