// Adding and removing one piece's effects on the effect records, with the
// long-ray bookkeeping and the change sets that the evaluation reads.
#pragma once

#include "board/board_state.h"

namespace vek {

// All effects of piece n of the given owner and kind standing on the square.
template <Side S>
void addPieceEffects(BoardState& state, int ptype, int square, int n);
template <Side S>
void removePieceEffects(BoardState& state, int ptype, int square, int n);

// Long rays passing over the square now stop at the arriving piece.
void cutLongEffects(BoardState& state, int square, int arriving);
// Long rays that stopped at the square's piece now continue past it.
void extendLongEffects(BoardState& state, int square, int leaving);

inline void addPieceEffects(BoardState& state, Side owner, int ptype, int square, int n) {
    owner == BLACK ? addPieceEffects<BLACK>(state, ptype, square, n)
                   : addPieceEffects<WHITE>(state, ptype, square, n);
}
inline void removePieceEffects(BoardState& state, Side owner, int ptype, int square, int n) {
    owner == BLACK ? removePieceEffects<BLACK>(state, ptype, square, n)
                   : removePieceEffects<WHITE>(state, ptype, square, n);
}

}  // namespace vek
