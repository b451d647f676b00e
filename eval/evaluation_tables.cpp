#include "eval/evaluation_tables.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "eval/eval_file.h"
#include "eval/progress_file.h"
#include "eval/weights.h"

namespace vek {

EvalTables* evalTablesBlock = nullptr;

namespace {

// The allocation itself, which the block lies in; kept so that it stays
// reachable for the whole run.
void* tablesAllocation = nullptr;

// What start-up puts into the zero-filled block.
void setStartUpValues(EvalTables& t) {
    buildNeighbourIndexTables();
    t.pieceValues[KING] = KING_VALUE;
}

}  // namespace

bool allocateEvaluationTables() {
    if (evalTablesBlock) return true;
    // calloc hands out fresh pages as zeros without touching them, so the
    // block costs no time and no memory until the data is loaded. Some
    // allocators align only to 8 bytes: the slack aligns the block for the
    // 16-byte stage values.
    constexpr std::size_t alignment = alignof(EvalTables);
    void* allocation = std::calloc(1, sizeof(EvalTables) + alignment - 1);
    if (!allocation) return false;
    const std::uintptr_t address = (reinterpret_cast<std::uintptr_t>(allocation) + alignment - 1) & ~(alignment - 1);
    tablesAllocation = allocation;
    evalTablesBlock = std::launder(reinterpret_cast<EvalTables*>(address));
    setStartUpValues(*evalTablesBlock);
    return true;
}

void clearEvaluationTables() {
    EvalTables& t = evalTables();
    std::memset(static_cast<void*>(&t), 0, sizeof t);
    setStartUpValues(t);
    Weights& pairs = neighbourPairWeights();
    std::fill(pairs.begin, pairs.end, int16_t(0));
    forgetProgressDataLoaded();
    forgetEvalDataLoaded();
}

}  // namespace vek
