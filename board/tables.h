// Geometric lookup tables, built once at start-up by the static
// initialisation and read-only (and lock-free) afterwards.
#pragma once

#include <cstdint>

#include "board/sets.h"
#include "board/types.h"

namespace vek {

// Indexed by the square difference t - s plus 136 (273 entries). A difference
// can stand for more than one geometric offset; only the line entries are
// filled, so these are for squares already known to be aligned.
inline constexpr int DIFFERENCE_ENTRIES = 273;
constexpr int differenceIndex(int from, int to) { return to - from + 136; }

extern int8_t UNIT_STEP_BY_DIFFERENCE[DIFFERENCE_ENTRIES];
extern uint8_t DIRECTION_BY_DIFFERENCE[DIFFERENCE_ENTRIES];

// Line class (as directionLineClass) of the line through two squares; two
// squares lie on one line through a third exactly when their classes from it
// are equal. 8 when they are not aligned.
inline int lineClass(int from, int to) { return DIRECTION_BY_DIFFERENCE[differenceIndex(from, to)] & 0xb; }

// Indexed unambiguously by file and rank difference:
// 32 * (file of t - file of s) + (rank of t - rank of s) + 264.
inline constexpr int XY_ENTRIES = 529;
constexpr int xyIndex(int dx, int dy) { return 32 * dx + dy + 264; }
constexpr int xyIndexOf(int from, int to) {
    return xyIndex(fileOf(to) - fileOf(from), rankOf(to) - rankOf(from));
}

// One-step offset of the line from s to t; the knight jumps hold their own offset.
extern int16_t UNIT_STEP_BY_XY[XY_ENTRIES];
// As UNIT_STEP_BY_XY without the knight entries.
extern int16_t LINE_STEP_BY_XY[XY_ENTRIES];

// Long direction code (16..23) of a ray travelling from s to t along a file,
// rank or diagonal; 0 when they are not aligned or are equal.
inline constexpr struct LongDirectionTable {
    uint8_t entry[XY_ENTRIES] = {};
    constexpr LongDirectionTable() {
        for (int d = 0; d < 8; ++d)
            for (int k = 1; k <= 8; ++k)
                entry[xyIndex(k * DIRECTION_DX[d], k * DIRECTION_DY[d])] = uint8_t(LONG_UL + d);
    }
    constexpr uint8_t operator[](int i) const { return entry[i]; }
} LONG_DIRECTION_BY_XY{};

// [ptypeOIndex][xy index]: 0 not reached; 1 a one-step target; 2u + 1 the first
// square of a long direction with offset u; 2u further along it (the squares
// between must be empty).
extern int32_t PTYPE_EFFECT_TABLE[32][XY_ENTRIES];

inline int32_t ptypeEffect(int ptypeO, int xy) { return PTYPE_EFFECT_TABLE[ptypeOIndex(ptypeO)][xy]; }

// The square with its file clamped to 3..7 and rank to 2..8; 0 off the board.
extern int16_t AREA_CENTRE[BOARD_CELLS];
// Squares within 2 files and 2 ranks (5 x 5, cut at the edge).
extern SquareSet KING_AREA_SETS[BOARD_CELLS];
// Squares within 1 file and 1 rank, the square included.
extern SquareSet NEIGHBOUR_SETS[BOARD_CELLS];
// Files of the area centre c +-2 and ranks c +-1: always 5 x 3 on the board.
extern SquareSet CLAMPED_AREA_SETS[BOARD_CELLS];
// From the neighbour in a one-step direction (BLACK's offsets) to the edge.
extern SquareSet RAY_SETS[BOARD_CELLS][8];
// Rank 3 for BLACK, rank 7 for WHITE, by negated side.
extern SquareSet THIRD_RANK_SETS[2];

void initDirectionTables();
void initPtypeEffectTable();
void initAreaCentreTable();
void initKingAreaSets();
void initNeighbourSets();
void initClampedAreaSets();
void initRaySets();
void initThirdRankSets();

// All of the above in their fixed order.
void initBoardTables();

}  // namespace vek
