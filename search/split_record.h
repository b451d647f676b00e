// A split point: a node whose remaining moves its master shares with helping
// threads. The node's picker, window and best value live here while the
// threads take moves from it one at a time under the record's lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "board/move.h"
#include "search/search_stack.h"

namespace vek {

class MoveOrderer;
class SearchPosition;
struct RootSplit;

inline constexpr int MAX_THREADS = 12;

struct alignas(64) SplitRecord {
    SplitRecord* parent = nullptr;              // the master's split record when this one was made
    SearchPosition* masterPosition = nullptr;  // unchanged while the record is in use
    int32_t depth = 0;
    bool pvNode = false;
    int32_t beta = 0;
    int32_t master = 0;
    Move threatMove = MOVE_NONE;
    MoveOrderer* picker = nullptr;        // shared: nextMove only under the mutex
    SearchStackEntry* stack = nullptr;    // the master's entry of the node; receives the best move
    RootSplit* root = nullptr;            // at the root: its candidates take the picker's place

    // Guards the picker and the fields below (the flags are read without it).
    // The fields above are written by the master under the pool's lock before
    // it hands the record to its helpers, and stay unchanged while in use.
    std::mutex mutex;
    uint64_t nodes = 0;
    int32_t alpha = 0;
    int32_t bestValue = 0;
    int32_t moveCount = 0;
    // The best value reached beta: every thread below this record stops.
    std::atomic<bool> cutoff{false};
    std::atomic<bool> joined[MAX_THREADS] = {};
};

// The end of a thread's work at the record, under the record's lock: it
// hands in its nodes and is no longer joined.
inline void leaveSplitRecord(SplitRecord& record, int thread, uint64_t nodes) {
    record.joined[thread].store(false, std::memory_order_release);
    record.nodes += nodes;
}

// A helping thread's stack entries around the node: the node's own entry and
// the two on either side (the node reads two plies up for `improving`),
// copied to the same plies of the thread's own stack. Returns the copy of the
// node's entry, which points to the record.
SearchStackEntry* copySplitStack(SplitRecord& record, SearchStackEntry* ownStackAtRoot);

}  // namespace vek
