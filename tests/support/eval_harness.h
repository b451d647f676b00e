// Test support for the evaluation: seeded weights in every evaluation table
// that exists, the search's copy-make of a state and its evaluation, and the
// check that the update after each move equals a fresh build.
#pragma once

#include <cstdint>
#include <string>

#include "board/board_state.h"
#include "board/move.h"
#include "eval/evaluation.h"

namespace evaltest {

// Clears the tables and writes seeded pseudo-random weights (zero weights
// hide every fault) into every one: the progress tables and the scale of the
// blend directly, the rest by loading the seeded random eval.bin, so that its
// loader's kinds and set-ups, in their order, build them.
void seedEvaluationWeights(uint32_t seed);

// Seeds the weights for its lifetime, then restores the zeros of start-up.
class SeededWeights {
public:
    explicit SeededWeights(uint32_t seed) { seedEvaluationWeights(seed); }
    ~SeededWeights();
    SeededWeights(const SeededWeights&) = delete;
    SeededWeights& operator=(const SeededWeights&) = delete;
};

// Clears every evaluation table on entry and again on leaving, so that a test
// can set single weights.
class ClearedTables {
public:
    ClearedTables();
    ~ClearedTables();
    ClearedTables(const ClearedTables&) = delete;
    ClearedTables& operator=(const ClearedTables&) = delete;
};

// The search's copy-make: the child state is the parent's after the move,
// linked back to it; the child object is the parent's, linked back, with the
// side to move flipped and the update run.
void makeMoveWithEvaluation(const vek::BoardState& parent, const vek::OpenMidEndingEval& parentEval,
                            vek::Move move, vek::BoardState& child, vek::OpenMidEndingEval& childEval);

// The entry's name as written in the code, for messages.
std::string featureEntryName(vek::FeatureEntry entry);

// The first field or entry in which the two objects differ, with both
// values; empty when they agree everywhere (the parent link aside).
std::string firstDifference(const vek::OpenMidEndingEval& updated, const vek::OpenMidEndingEval& rebuilt);

// The moves of the games played, by mover (0 BLACK, 1 WHITE).
struct GameMoveCounts {
    int moves[2] = {}, captures[2] = {}, promotions[2] = {}, drops[2] = {}, kingMoves[2] = {};
};

// Plays seeded random legal games from the position and, after every move,
// compares the updated object with a fresh build; a difference fails the
// test, naming the game, the ply, the move and the first differing entry.
// The moves played are added to `counts` when given.
void expectUpdatesMatchRebuild(const std::string& start, int games, int maxPlies, unsigned seed,
                               GameMoveCounts* counts = nullptr);

}  // namespace evaltest
