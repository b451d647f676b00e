#include "eval/king_area_patterns.h"

namespace vek {

template <Side S>
StageValues& kingAreaAttackPatternValue(StageValues& result, const BoardState&, const uint8_t*) {
    return result = {};
}

StageValues& kingAreaSafePatternValue(StageValues& result, const BoardState&, const uint8_t*, const uint8_t*) {
    return result = {};
}

template StageValues& kingAreaAttackPatternValue<BLACK>(StageValues&, const BoardState&, const uint8_t*);
template StageValues& kingAreaAttackPatternValue<WHITE>(StageValues&, const BoardState&, const uint8_t*);

}  // namespace vek
