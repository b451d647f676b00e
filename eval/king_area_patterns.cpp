#include "eval/king_area_patterns.h"

namespace vek {

template <Side S>
StageValues kingAreaAttackPatternValue(const BoardState&, const uint8_t[8]) {
    return {};
}

StageValues kingAreaSafePatternValue(const BoardState&, const uint8_t[8], const uint8_t[8]) { return {}; }

template StageValues kingAreaAttackPatternValue<BLACK>(const BoardState&, const uint8_t[8]);
template StageValues kingAreaAttackPatternValue<WHITE>(const BoardState&, const uint8_t[8]);

}  // namespace vek
