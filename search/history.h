// The history table that orders quiet moves: one counter per moved piece
// (after the move) and destination, raised for moves that cut off and
// lowered for the quiet moves searched before them. Every search thread reads
// and writes it without a lock; a lost update only changes move order.
#pragma once

#include <atomic>
#include <cstdint>

#include "board/move.h"
#include "board/types.h"

namespace vek {

// Counters stay strictly inside -HISTORY_LIMIT .. HISTORY_LIMIT.
inline constexpr int32_t HISTORY_LIMIT = 2000;

// The PtypeO of the moved piece after the move, + 16 (a promotion subtracts 8).
constexpr int pieceAfterMoveIndex(Move m) { return (m.word >> 24) - ((m.word >> 20) & 8) + 16; }

class HistoryTable {
public:
    void clear();

    int32_t value(Move m) const { return counters[pieceAfterMoveIndex(m)][m.to()].load(std::memory_order_relaxed); }

    // After a cut-off by the quiet move `best` at depth (half plies): + depth^2
    // for it, - depth^2 for every other move of the quiet moves searched; a
    // counter that would reach the limit keeps its value.
    void updateHistory(Move best, int depth, const Move* searched, int count);

private:
    void add(Move m, int32_t delta);

    std::atomic<int32_t> counters[32][BOARD_CELLS] = {};
};

// The one table of the process; every search start clears it.
extern HistoryTable historyTable;

}  // namespace vek
