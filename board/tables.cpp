/*
 * Fills the geometric tables that answer questions about pairs of squares, piece reach and areas
 * of the board. The direction constants drive the line, effect and ray tables, while the area
 * tables come from clipped rectangles. Each init function clears or overwrites its own table, so
 * it can be run again. One dependency fixes the order: the clamped areas read AREA_CENTRE.
 * SINGLE_SQUARE_SET is read but not filled here, so it must already hold its values.
 */
#include "board/tables.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vek {

int8_t UNIT_STEP_BY_DIFFERENCE[DIFFERENCE_ENTRIES];
uint8_t DIRECTION_BY_DIFFERENCE[DIFFERENCE_ENTRIES];
int16_t UNIT_STEP_BY_XY[XY_ENTRIES];
int16_t LINE_STEP_BY_XY[XY_ENTRIES];
int32_t PTYPE_EFFECT_TABLE[32][XY_ENTRIES];
int16_t AREA_CENTRE[BOARD_CELLS];
SquareSet KING_AREA_SETS[BOARD_CELLS];
SquareSet NEIGHBOUR_SETS[BOARD_CELLS];
SquareSet CLAMPED_AREA_SETS[BOARD_CELLS];
SquareSet RAY_SETS[BOARD_CELLS][8];
SquareSet THIRD_RANK_SETS[2];

namespace {

// The board squares of the rectangle of files x0..x1 and ranks y0..y1.
SquareSet rectangle(int x0, int x1, int y0, int y1) {
    SquareSet set;
    // Clipping to 1..9 lets callers pass bounds that run over the edge; a rectangle wholly outside
    // gives an empty set.
    for (int x = std::max(x0, 1); x <= std::min(x1, 9); ++x)
        for (int y = std::max(y0, 1); y <= std::min(y1, 9); ++y) set |= SINGLE_SQUARE_SET[makeSquare(x, y)];
    return set;
}

template <typename F>
void forEachBoardSquare(F&& f) {
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y) f(makeSquare(x, y), x, y);
}

}  // namespace

// Walks up to 8 steps along each of the eight lines. The largest difference is 8*17 = 136, which
// just fits the 273 entries, and no two lines share a difference. Other offsets can: a difference
// of 8 is eight ranks down, but also one file up and eight ranks back.
void initDirectionTables() {
    // The byte fill works because the entries are one byte wide; NO_DIRECTION has to be set
    // explicitly since 0 is the valid direction UL.
    std::memset(DIRECTION_BY_DIFFERENCE, NO_DIRECTION, sizeof DIRECTION_BY_DIFFERENCE);
    std::memset(UNIT_STEP_BY_DIFFERENCE, 0, sizeof UNIT_STEP_BY_DIFFERENCE);
    std::memset(UNIT_STEP_BY_XY, 0, sizeof UNIT_STEP_BY_XY);
    std::memset(LINE_STEP_BY_XY, 0, sizeof LINE_STEP_BY_XY);
    for (int d = 0; d < 8; ++d) {
        const int offset = DIRECTION_OFFSETS[d];
        for (int k = 1; k <= 8; ++k) {
            UNIT_STEP_BY_DIFFERENCE[differenceIndex(0, k * offset)] = int8_t(offset);
            DIRECTION_BY_DIFFERENCE[differenceIndex(0, k * offset)] = uint8_t(d);
            const int xy = xyIndex(k * DIRECTION_DX[d], k * DIRECTION_DY[d]);
            UNIT_STEP_BY_XY[xy] = int16_t(offset);
            LINE_STEP_BY_XY[xy] = int16_t(offset);
        }
    }
    // Knight jumps go into this one table, so LINE_STEP_BY_XY still answers 0 for them. UUL, for
    // example, has index 32-2+264 = 294 and holds 14.
    for (int d : {UUL, UUR, DDR, DDL})
        UNIT_STEP_BY_XY[xyIndex(DIRECTION_DX[d], DIRECTION_DY[d])] = DIRECTION_OFFSETS[d];
}

// Turns each kind's direction mask into two rows, WHITE's being BLACK's with both differences
// negated. EMPTY and EDGE have no direction bits, so their rows stay zero.
void initPtypeEffectTable() {
    std::memset(PTYPE_EFFECT_TABLE, 0, sizeof PTYPE_EFFECT_TABLE);
    for (int ptype = 0; ptype < 16; ++ptype) {
        int32_t* blackRow = PTYPE_EFFECT_TABLE[ptypeOIndex(makePtypeO(BLACK, ptype))];
        int32_t* whiteRow = PTYPE_EFFECT_TABLE[ptypeOIndex(makePtypeO(WHITE, ptype))];
        const uint32_t mask = PTYPE_DIRECTION_MASK[ptype];
        for (int d = 0; d < DIRECTION_COUNT; ++d) {
            if (!((mask >> d) & 1)) continue;
            const int dx = DIRECTION_DX[d], dy = DIRECTION_DY[d];
            if (!isLongDirection(d)) {
                blackRow[xyIndex(dx, dy)] = 1;
                whiteRow[xyIndex(-dx, -dy)] = 1;
                continue;
            }
            // 2u + 1 on the first square, 2u beyond, u being the unit step in
            // the piece's absolute frame (negated for WHITE), so that v >> 1
            // gives the step back for either owner.
            const int u = DIRECTION_OFFSETS[d];
            // For a BLACK lance u is -1, giving -1 on the first square and -2 beyond; for WHITE
            // the values are 3 and 2. Shifting right by one yields -1 and 1. The unit step is
            // never 0, so a long entry cannot be mistaken for the one-step value 1.
            for (int k = 1; k <= 8; ++k) {
                const int first = k == 1 ? 1 : 0;
                blackRow[xyIndex(k * dx, k * dy)] = 2 * u + first;
                whiteRow[xyIndex(-k * dx, -k * dy)] = -2 * u + first;
            }
        }
    }
}

void initAreaCentreTable() {
    std::memset(AREA_CENTRE, 0, sizeof AREA_CENTRE);
    forEachBoardSquare([](int s, int x, int y) {
        // The clamp leaves room for two files and one rank on either side. Square 26 (file 1, rank
        // 9) gets centre 57 (file 3, rank 8).
        AREA_CENTRE[s] = int16_t(makeSquare(std::clamp(x, 3, 7), std::clamp(y, 2, 8)));
    });
}

void initKingAreaSets() {
    std::fill(std::begin(KING_AREA_SETS), std::end(KING_AREA_SETS), SquareSet{});
    // The square itself belongs to its area; a corner keeps 9 of the 25 squares.
    forEachBoardSquare([](int s, int x, int y) { KING_AREA_SETS[s] = rectangle(x - 2, x + 2, y - 2, y + 2); });
}

void initNeighbourSets() {
    std::fill(std::begin(NEIGHBOUR_SETS), std::end(NEIGHBOUR_SETS), SquareSet{});
    forEachBoardSquare([](int s, int x, int y) { NEIGHBOUR_SETS[s] = rectangle(x - 1, x + 1, y - 1, y + 1); });
}

void initClampedAreaSets() {
    std::fill(std::begin(CLAMPED_AREA_SETS), std::end(CLAMPED_AREA_SETS), SquareSet{});
    forEachBoardSquare([](int s, int, int) {
        // Needs AREA_CENTRE to be filled already. Because the centre is clamped, the rectangle is
        // never cut: square 26 gets files 1..5 and ranks 7..9.
        const int c = AREA_CENTRE[s];
        CLAMPED_AREA_SETS[s] = rectangle(fileOf(c) - 2, fileOf(c) + 2, rankOf(c) - 1, rankOf(c) + 1);
    });
}

void initRaySets() {
    for (auto& row : RAY_SETS) std::fill(std::begin(row), std::end(row), SquareSet{});
    forEachBoardSquare([](int s, int, int) {
        // Rays ignore pieces and leave out the starting square. The edge cells around the board
        // end the walk, so a square at the edge has an empty ray outwards.
        for (int d = 0; d < 8; ++d)
            for (int t = s + DIRECTION_OFFSETS[d]; isOnBoard(t); t += DIRECTION_OFFSETS[d])
                RAY_SETS[s][d] |= SINGLE_SQUARE_SET[t];
    });
}

void initThirdRankSets() {
    THIRD_RANK_SETS[sideIndex(BLACK)] = rectangle(1, 9, 3, 3);
    THIRD_RANK_SETS[sideIndex(WHITE)] = rectangle(1, 9, 7, 7);
}

void initBoardTables() {
    initDirectionTables();
    initPtypeEffectTable();
    initAreaCentreTable();
    initKingAreaSets();
    initNeighbourSets();
    initClampedAreaSets();
    initRaySets();
    initThirdRankSets();
}

}  // namespace vek
