// The root node of one iteration's search with one aspiration window: the
// root candidates in order, each with its value, principal variation and
// nodes, kept sorted best first.
#pragma once

#include "search/search_position.h"
#include "search/search_stack.h"

namespace vek {

// The PV lines the current search keeps (those shown, at least four with a
// skill level); set as the iterations begin.
extern int multiPvCount;
// Moves other than the PV moves that became best in the current iteration.
extern int bestMoveChanges;

struct RootResult {
    int best;   // the root's value
    bool mate;  // the first iteration's mate tests proved a mate: the first candidate plays it
};

// The first iteration searches every candidate with the full window, so
// that the next one starts from a full order.
inline constexpr int FIRST_ITERATION_PV_MOVES = 1000;

// Searches the root with the window at the depth (half plies); the first
// pvMoves candidates are PV moves. A value cut short by a stop is never
// taken. The mate tests run while the root entry's mateTested is clear.
RootResult searchRoot(SearchPosition& pos, SearchStackEntry* ss, int alpha, int beta, int depth, int pvMoves);

// The root as a split point: the candidates not yet handed out, in order,
// and what thread 0 has still to show of the work done there. Guarded by the
// split record's lock.
struct RootSplit {
    int next;             // the next candidate to hand out
    uint64_t nodes;       // spent on the candidates finished at the split
    bool linePending;     // a helping thread found a new best line
    int lineAlpha;        // the window's alpha when it did
};

// The root's move loop at its split point (ss->splitPoint), on the thread's
// own position copy and stack entry copy: each candidate it finishes updates
// the candidates as the root's own loop would.
void searchRootAtSplit(SearchPosition& pos, SearchStackEntry* ss, int beta, int depth);

}  // namespace vek
