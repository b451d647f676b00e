/*
 * Prepares a real search for tests and runs it on one position. Both constructors set up the
 * position, then start() resets the shared search state and prepares the root stacks, after which
 * deepen can be called.
 */
#include "support/search_harness.h"

#include "board/position_text.h"
#include "search/draw_value.h"
#include "search/gains_table.h"
#include "search/history.h"
#include "search/node_search.h"
#include "search/search_flags.h"
#include "search/search_poll.h"
#include "search/transposition_table.h"
#include "support/board_fixtures.h"

namespace fixtures {

using namespace vek;

void resetSearchState() {
    transpositionTable.resize(4);
    transpositionTable.clear();
    historyTable.clear();
    gainsTable.clear();
    GoLimits limits;
    limits.depth = MAX_SEARCH_PLY;  // no clock rule
    startSearchClock(limits, 0, TimeOptions{});
    drawValue = 0;
}

SearchHarness::SearchHarness(std::string_view text) {
    setUp(position, text);
    start();
}

SearchHarness::SearchHarness(const BoardState& state) {
    setUp(position, stateToUsiText(state));
    start();
}

// Members are destroyed in reverse order, stacks before position, so the evaluation pointers are
// cleared while both still exist.
SearchHarness::~SearchHarness() { position.eval = position.evalEnd = nullptr; }

void SearchHarness::start() {
    resetSearchState();
    root = prepareRootStacks(*stacks, position);
}

// Nothing is cleared between iterations, so later ones can use what earlier ones stored. Returns
// the last iteration's score, or 0 when plies is below 1.
int SearchHarness::deepen(int plies) {
    int score = 0;
    for (int ply = 1; ply <= plies; ++ply) {
        score = searchNode<PV>(position, root, -SCORE_INFINITE, SCORE_INFINITE, ply * DEPTH_ONE_PLY);
    }
    return score;
}

}  // namespace fixtures
