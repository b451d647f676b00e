#include "eval/drop_forks.h"

namespace vek {

StageValuesPair dropForkValue(const BoardState&) { return {}; }

}  // namespace vek
