// The weight vector in which eval.bin hands a block of 16-bit weights to a
// feature's set-up, and the one vector that lives for the whole run: the
// neighbour-pair weights, which that feature reads while it evaluates.
#pragma once

#include <cstddef>
#include <cstdint>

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

inline constexpr uint32_t NEIGHBOUR_PAIR_WEIGHT_COUNT = 13296;

// Creates the neighbour-pair vector with its zeros; run by the static
// initialisation, so that an evaluation before any load reads zero weights.
void initNeighbourPairWeights();

// The neighbour-pair vector.
Weights& neighbourPairWeights();

}  // namespace vek
