#include "eval/pawn_files.h"

namespace vek {

StageValues& pawnFileValue(StageValues& result, const BoardState&) { return result = {}; }

}  // namespace vek
