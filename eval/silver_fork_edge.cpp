/*
 * Two evaluation terms that clear the caller's result object and return it.
 */
#include "eval/silver_fork_edge.h"

namespace vek {

StageValuesPair& silverForkValue(StageValuesPair& result, const BoardState&) { return result = {}; }
StageValues& edgeFormationValue(StageValues& result, const BoardState&) { return result = {}; }

}  // namespace vek
