#include "eval/pawn_features.h"

namespace vek {

StageValues& pawnBlockedValue(StageValues& result, const BoardState&) { return result = {}; }
StageValues& knightBlockedValue(StageValues& result, const BoardState&) { return result = {}; }
StageValues& pieceFileValue(StageValues& result, const BoardState&) { return result = {}; }
StageValues& pawnFrontValue(StageValues& result, const BoardState&) { return result = {}; }
StageValues& knightPawnThreatValue(StageValues& result, const BoardState&) { return result = {}; }
StageValues& ownPawnFileValue(StageValues& result, const BoardState&) { return result = {}; }

}  // namespace vek
