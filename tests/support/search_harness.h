// A single-thread search set up for tests: a position with its own stacks, a
// small cleared table, cleared history and gains, no input and no clock
// limit, so that every search is deterministic.
#pragma once

#include <memory>
#include <string_view>

#include "board/board_state.h"
#include "search/search_position.h"
#include "search/thread_stacks.h"
#include "support/search_seams.h"

namespace fixtures {

class SearchHarness {
public:
    // "startpos" or "sfen ..." text.
    explicit SearchHarness(std::string_view text);
    explicit SearchHarness(const vek::BoardState& state);
    ~SearchHarness();
    SearchHarness(const SearchHarness&) = delete;
    SearchHarness& operator=(const SearchHarness&) = delete;

    // The PV search of the root with the full window, deepened one ply at a
    // time up to `plies`; the root entry keeps the best move.
    int deepen(int plies);
    vek::Move bestMove() const { return root->bestMove; }

    vek::SearchPosition position;
    std::unique_ptr<vek::ThreadStacks> stacks = std::make_unique<vek::ThreadStacks>();
    vek::SearchStackEntry* root = nullptr;

private:
    void start();
    ScriptedInput noInput{{}, false};
};

// The search state a test may have changed, back to a fresh start: table,
// history, gains, flags, draw value and the poll.
void resetSearchState();

}  // namespace fixtures
