#include "eval/pawn_files.h"

namespace vek {

StageValues pawnFileValue(const BoardState&) { return {}; }

template <Side M>
StageValues updatePawnFileValue(const BoardState&, Move, StageValues old) {
    return old;
}

template StageValues updatePawnFileValue<BLACK>(const BoardState&, Move, StageValues);
template StageValues updatePawnFileValue<WHITE>(const BoardState&, Move, StageValues);

}  // namespace vek
