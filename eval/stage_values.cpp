/*
 * Streams stage values as text, opening stage first, with commas but no spaces.
 */
#include "eval/stage_values.h"

#include <ostream>

namespace vek {

std::ostream& operator<<(std::ostream& os, const StageValues& values) {
    return os << '{' << values.stages[OPENING] << ',' << values.stages[EARLY_MIDDLE_GAME] << ','
              << values.stages[LATE_MIDDLE_GAME] << ',' << values.stages[ENDING] << '}';
}

}  // namespace vek
