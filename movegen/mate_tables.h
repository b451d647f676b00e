// Start-up tables of the mate-in-one finder. They describe, for a piece of a
// kind standing next to the defending king, which of the king's neighbours it
// still reaches (blockers ignored) and which drops check and cover every
// escape. Directions are those of the defender's own frame; the attacker's
// frame is the reverse, so one set of tables serves both attackers.
#pragma once

#include <cstdint>

namespace vek {

struct MateInOneTables {
    // [D + 256 E], D = candidate drop directions, E = escapes: bit kind - 8 for
    // each droppable kind (never KING or PAWN) that mates from some c in D.
    uint8_t dropMateKinds[65536];
    // [E][kind]: bit c when a piece of the kind on N[c] checks and reaches every escape.
    uint8_t dropCheckDirections[256][16];
    // [kind][c]: neighbours aligned with N[c] (line or knight jump, not the
    // opposite neighbour) that the piece on N[c] does not reach, so a long
    // effect on them may run through N[c].
    uint8_t dropBlockedNeighbours[16][8];
    // [kind][c]: NO_CHECK_FROM_NEIGHBOUR when the kind does not check from
    // N[c]; otherwise the neighbours other than c that the piece on N[c] does
    // not reach.
    int16_t checkCoverMask[16][8];
};

// Bit 8 marks a kind that does not check from the neighbour; every neighbour
// bit is set with it, so no set of escapes is covered either.
inline constexpr int16_t NOT_CHECKING_BIT = 0x100;
inline constexpr int16_t NO_CHECK_FROM_NEIGHBOUR = NOT_CHECKING_BIT | 0xff;

extern MateInOneTables MATE_IN_ONE_TABLES;

// Needs the board tables.
void initMateInOneTables(MateInOneTables& tables);

}  // namespace vek
