#include "eval/edge_formation.h"

namespace vek {

StageValues edgeFormationValue(const BoardState&) { return {}; }

}  // namespace vek
