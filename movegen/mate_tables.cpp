#include "movegen/mate_tables.h"

#include <cstring>

#include "board/tables.h"
#include "board/types.h"

namespace vek {

MateInOneTables MATE_IN_ONE_TABLES;

namespace {

// Geometry in BLACK's frame with the defending king at the origin and its
// neighbour c at (DX[c], DY[c]); the attacker then moves as a WHITE piece,
// so a displacement d of it reads the BLACK row at -d.
bool reaches(int kind, int fromDx, int fromDy, int toDx, int toDy) {
    return ptypeEffect(makePtypeO(BLACK, kind), xyIndex(fromDx - toDx, fromDy - toDy)) != 0;
}

bool reachesNeighbour(int kind, int c, int n) {
    return reaches(kind, DIRECTION_DX[c], DIRECTION_DY[c], DIRECTION_DX[n], DIRECTION_DY[n]);
}

bool checksFrom(int kind, int c) { return reaches(kind, DIRECTION_DX[c], DIRECTION_DY[c], 0, 0); }

// Checks from N[c] and reaches every escape.
bool checksAndCovers(int kind, int c, int escapes) {
    if ((escapes >> c) & 1 || !checksFrom(kind, c)) return false;
    for (int e = 0; e < 8; ++e)
        if ((escapes >> e) & 1 && !reachesNeighbour(kind, c, e)) return false;
    return true;
}

// The kinds a drop next to the king can mate with: a king is never in hand and
// a mating pawn drop is illegal.
bool isDroppedMater(int kind) { return kind > KING && kind != PAWN; }

}  // namespace

void initMateInOneTables(MateInOneTables& t) {
    std::memset(t.dropCheckDirections, 0, sizeof t.dropCheckDirections);
    std::memset(t.dropBlockedNeighbours, 0, sizeof t.dropBlockedNeighbours);
    std::memset(t.checkCoverMask, 0, sizeof t.checkCoverMask);

    for (int escapes = 0; escapes < 256; ++escapes)
        for (int kind = KING; kind <= ROOK; ++kind) {
            if (!isDroppedMater(kind)) continue;
            uint8_t dirs = 0;
            for (int c = 0; c < 8; ++c)
                if (checksAndCovers(kind, c, escapes)) dirs |= uint8_t(1 << c);
            t.dropCheckDirections[escapes][kind] = dirs;
        }

    for (int i = 0; i < 65536; ++i) {
        const int candidates = i & 255, escapes = i >> 8;
        uint8_t kinds = 0;
        for (int kind = KING; kind <= ROOK; ++kind)
            if (isDroppedMater(kind) && (t.dropCheckDirections[escapes][kind] & candidates & ~escapes))
                kinds |= uint8_t(1 << (kind - 8));
        t.dropMateKinds[i] = kinds;
    }

    for (int kind = KING; kind <= ROOK; ++kind)
        for (int c = 0; c < 8; ++c) {
            if (!checksFrom(kind, c)) continue;
            uint8_t blocked = 0;
            for (int n = 0; n < 8; ++n) {
                if (n == c || n == oppositeDirection(c) || reachesNeighbour(kind, c, n)) continue;
                const int dx = DIRECTION_DX[n] - DIRECTION_DX[c], dy = DIRECTION_DY[n] - DIRECTION_DY[c];
                if (UNIT_STEP_BY_XY[xyIndex(dx, dy)] != 0) blocked |= uint8_t(1 << n);
            }
            t.dropBlockedNeighbours[kind][c] = blocked;
        }

    for (int kind = PPAWN; kind <= ROOK; ++kind)
        for (int c = 0; c < 8; ++c) {
            if (!checksFrom(kind, c)) {
                t.checkCoverMask[kind][c] = NO_CHECK_FROM_NEIGHBOUR;
                continue;
            }
            int16_t uncovered = 0;
            for (int n = 0; n < 8; ++n)
                if (n != c && !reachesNeighbour(kind, c, n)) uncovered |= int16_t(1 << n);
            t.checkCoverMask[kind][c] = uncovered;
        }
}

}  // namespace vek
