/*
 * Keeps the quiet-move counters: updateHistory turns one cut-off into a bonus and penalties, which
 * add applies one counter at a time.
 */
#include "search/history.h"

namespace vek {

HistoryTable historyTable;

void HistoryTable::clear() {
    for (auto& row : counters)
        for (auto& counter : row) counter.store(0, std::memory_order_relaxed);
}

void HistoryTable::add(Move m, int32_t delta) {
    std::atomic<int32_t>& counter = counters[pieceAfterMoveIndex(m)][m.to()];
    const int32_t updated = counter.load(std::memory_order_relaxed) + delta;
    // At 1990 a bonus of 16 would give 2006, so the counter stays at 1990 and is not clamped.
    if (updated > -HISTORY_LIMIT && updated < HISTORY_LIMIT) counter.store(updated, std::memory_order_relaxed);
}

void HistoryTable::updateHistory(Move best, int depth, const Move* searched, int count) {
    const int32_t bonus = depth * depth;
    add(best, bonus);
    for (int i = 0; i < count; ++i)
        if (searched[i] != best) add(searched[i], -bonus);
}

}  // namespace vek
