#include "eval/drop_forks.h"

namespace vek {

StageValuesPair& dropForkValue(StageValuesPair& result, const BoardState&) { return result = {}; }

}  // namespace vek
