#include "eval/silver_forks.h"

namespace vek {

StageValuesPair silverForkValue(const BoardState&) { return {}; }

}  // namespace vek
