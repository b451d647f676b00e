#include "eval/stage_values.h"

#include <ostream>

namespace vek {

std::ostream& operator<<(std::ostream& os, const StageValues& values) {
    return os << '{' << values.v[0] << ',' << values.v[1] << ',' << values.v[2] << ',' << values.v[3] << '}';
}

}  // namespace vek
