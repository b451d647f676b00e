// How much the static value changed through a quiet move of each piece kind
// to each square, learnt during the search and read by futility pruning.
// Every search thread reads and writes it without a lock; a lost update only
// shifts a pruning margin.
#pragma once

#include <atomic>
#include <cstdint>

#include "board/move.h"
#include "board/types.h"
#include "search/history.h"

namespace vek {

class GainsTable {
public:
    void clear();

    // Indexed like the history: the moved piece after the move, the destination.
    int32_t gain(Move m) const { return entries[pieceAfterMoveIndex(m)][m.to()].load(std::memory_order_relaxed); }

    // The gain decays by one per update unless the new observation is larger.
    void update(Move m, int32_t observed) {
        std::atomic<int32_t>& entry = entries[pieceAfterMoveIndex(m)][m.to()];
        const int32_t decayed = entry.load(std::memory_order_relaxed) - 1;
        entry.store(observed > decayed ? observed : decayed, std::memory_order_relaxed);
    }

private:
    std::atomic<int32_t> entries[32][BOARD_CELLS] = {};
};

// The one table of the process; every search start clears it.
extern GainsTable gainsTable;

}  // namespace vek
