// Worked values of evaluation features: one weight set by hand in otherwise
// zero tables, a small position, and the value the feature's definition gives
// for it, counted in multiples of that weight. A wrong index or square shows
// as a wrong multiple.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "board/board_state.h"
#include "eval/stage_values.h"
#include "eval/weights.h"

namespace evaltest {

// The weight a case sets: distinct and non-zero in every stage.
inline constexpr vek::StageValues ONE_WEIGHT{{1, -2, 3, 5}};

struct WorkedCase {
    const char* name;
    const char* sfen;
    std::function<void()> setWeight;
    // From BLACK's view; the colour mirror must give the negated value.
    std::function<vek::StageValues(const vek::BoardState&)> feature;
    int times;             // the value is times * ONE_WEIGHT ...
    int32_t constant = 0;  // ... plus this in every stage
};

// Runs each case on cleared tables.
void expectWorkedValues(std::span<const WorkedCase> cases);

// An eval.bin block of `count` weights, four stages one after the other,
// whose stage values entry i is ONE_WEIGHT and every other entry zero.
vek::Weights oneWeightBlock(uint32_t count, uint32_t i);

}  // namespace evaltest
