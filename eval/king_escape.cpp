#include "eval/king_escape.h"

namespace vek {

void kingEscapeValue(StageValues& result, Side, const BoardState&) { result = {}; }

void updateKingEscapeValue(const BoardState&, StageValues[2]) {}

}  // namespace vek
