/*
 * Gives the three updates bodies that ignore the state and the move, so they can run in either
 * order for either side.
 */
#include "eval/piece_king_fork_updates.h"

namespace vek {

template <Side M>
void updatePieceKingValue(const BoardState&, Move, StageValues[2]) {}

template <Side M>
StageValues updatePawnFileValue(const BoardState&, Move, StageValues oldValue) {
    return oldValue;
}

template <Side M>
StageValuesPair updateKnightForkValue(const BoardState&, Move, SquareSet[2]) {
    // No earlier pair is passed in, so the result is a value-initialised one, not a carried-over
    // value.
    return {};
}

// The template bodies are visible only here, so callers elsewhere link against these
// instantiations.
template void updatePieceKingValue<BLACK>(const BoardState&, Move, StageValues[2]);
template void updatePieceKingValue<WHITE>(const BoardState&, Move, StageValues[2]);
template StageValues updatePawnFileValue<BLACK>(const BoardState&, Move, StageValues);
template StageValues updatePawnFileValue<WHITE>(const BoardState&, Move, StageValues);
template StageValuesPair updateKnightForkValue<BLACK>(const BoardState&, Move, SquareSet[2]);
template StageValuesPair updateKnightForkValue<WHITE>(const BoardState&, Move, SquareSet[2]);

}  // namespace vek
