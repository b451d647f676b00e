// The weight vector in which eval.bin hands a block of 16-bit weights to a
// feature's set-up, and the one vector that lives for the whole run: the
// neighbour-pair weights, which that feature reads while it evaluates.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board/types.h"
#include "eval/stage_values.h"

namespace vek {

class Weights {
public:
    // Count 0 leaves the vector empty (no values); otherwise count zeros.
    explicit Weights(uint32_t count);
    virtual ~Weights();

    Weights(Weights&& other) noexcept;
    Weights& operator=(Weights&& other) noexcept;
    Weights(const Weights&) = delete;
    Weights& operator=(const Weights&) = delete;

    int16_t operator[](std::size_t i) const { return begin[i]; }
    int16_t& operator[](std::size_t i) { return begin[i]; }

    int16_t* begin = nullptr;  // null when empty
    int16_t* end = nullptr;
    uint32_t dimension = 0;
};

// A block of 4 * n weights from `first` on holds the four stages one after
// the other; its j-th stage values are the j-th weight of each stage. A short
// vector reads as zeros, as a block cut short by the end of the data.
inline StageValues stageValuesAt(const Weights& weights, uint32_t n, uint32_t j, uint32_t first = 0) {
    StageValues values;
    for (int s = 0; s < STAGE_COUNT; ++s) {
        const uint32_t i = first + s * n + j;
        values.stages[s] = i < weights.dimension ? weights[i] : 0;
    }
    return values;
}

// A fork table by [h 2][first kind 16][second kind 16] from its block of
// 4,096 weights (pair i is stage values 2i and 2i + 1), made symmetric in the
// two kinds: the weights of the pairs whose first kind is the higher are
// ignored.
void setUpKindPairTable(const Weights& weights, StageValuesPair (&table)[512]);

// A fork of T's pieces, its entry of such a table taken into a pair feature
// from BLACK's view: the entry is the forking side's, so for T = BLACK it adds
// crosswise, for T = WHITE it subtracts straight.
template <Side T>
constexpr void addForkPair(StageValuesPair& result, const StageValuesPair& entry) {
    if constexpr (T == BLACK) {
        result.first += entry.second;
        result.second += entry.first;
    } else {
        result.first -= entry.first;
        result.second -= entry.second;
    }
}

inline constexpr uint32_t NEIGHBOUR_PAIR_WEIGHT_COUNT = 13296;

// Creates the neighbour-pair vector with its zeros; run by the static
// initialisation, so that an evaluation before any load reads zero weights.
void initNeighbourPairWeights();

// The neighbour-pair vector.
Weights& neighbourPairWeights();

}  // namespace vek
