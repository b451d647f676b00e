// The bytes of a king's neighbourhood word that the features read. Bit c of
// each stands for the neighbour in direction c of the king owner's frame
// (UL 0, U 1, UR 2, L 3, DR 4, D 5, DL 6, R 7).
#pragma once

#include <cstdint>

#include "board/board_state.h"

namespace vek {

constexpr uint8_t neighbourhoodByte(KingNeighbourhoodInfo info, int byte) { return uint8_t(info >> (8 * byte)); }

// Empty, attacked and not defended: a drop there only the king can take.
constexpr uint8_t unguardedEmptyNeighbours(KingNeighbourhoodInfo info) { return neighbourhoodByte(info, 0); }
// The squares the king can step to.
constexpr uint8_t kingEscapes(KingNeighbourhoodInfo info) { return neighbourhoodByte(info, 1); }
// Attacked, not defended, and empty or holding a piece of the king's side.
constexpr uint8_t unguardedNeighbours(KingNeighbourhoodInfo info) { return neighbourhoodByte(info, 3); }
constexpr uint8_t emptyNeighbours(KingNeighbourhoodInfo info) { return neighbourhoodByte(info, 4); }

}  // namespace vek
