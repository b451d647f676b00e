/*
 * Owns zero-filled weight arrays that can be moved but not copied, expands fork weights into a
 * symmetric table, and keeps one process-wide vector that is created on first use if need be.
 */
#include "eval/weights.h"

#include <optional>
#include <utility>

namespace vek {

Weights::Weights(uint32_t count) {
    if (count == 0) return;
    begin = new int16_t[count]();
    end = begin + count;
    dimension = count;
}

Weights::~Weights() { delete[] begin; }

Weights::Weights(Weights&& other) noexcept
    : begin(std::exchange(other.begin, nullptr)),
      end(std::exchange(other.end, nullptr)),
      dimension(std::exchange(other.dimension, 0u)) {}

Weights& Weights::operator=(Weights&& other) noexcept {
    // Without this test a self-move would free the array and keep pointing at it.
    if (this != &other) {
        delete[] begin;
        begin = std::exchange(other.begin, nullptr);
        end = std::exchange(other.end, nullptr);
        dimension = std::exchange(other.dimension, 0u);
    }
    return *this;
}

void setUpKindPairTable(const Weights& weights, StageValuesPair (&table)[512]) {
    constexpr uint32_t stageValues = 1024;
    for (int pair = 0; pair < 512; ++pair)
        table[pair] = {stageValuesAt(weights, stageValues, 2 * pair), stageValuesAt(weights, stageValues, 2 * pair + 1)};
    // Copies lower-kind-first entries onto their mirrors: for kinds 2 and 5 with h = 0, entry 37
    // overwrites entry 82.
    for (int h = 0; h < 2; ++h)
        for (int a = 0; a < 16; ++a)
            for (int b = a + 1; b < 16; ++b) table[256 * h + 16 * b + a] = table[256 * h + 16 * a + b];
}

namespace {
// Constant-initialised, so it exists before any static constructor runs; the
// one initialiser gives it its values.
constinit std::optional<Weights> neighbourPairVector;
}  // namespace

// A repeated call destroys the earlier vector, so references to it dangle and its weights return
// to zero.
void initNeighbourPairWeights() { neighbourPairVector.emplace(NEIGHBOUR_PAIR_WEIGHT_COUNT); }

Weights& neighbourPairWeights() {
    if (!neighbourPairVector) initNeighbourPairWeights();
    return *neighbourPairVector;
}

}  // namespace vek
