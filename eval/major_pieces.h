// Major-piece features: rooks and bishops, promoted or not, against the kings
// and each other, with the weight tables they read and the set-ups that build
// some of those tables from eval.bin blocks.
#pragma once

#include <cstdint>

#include "board/board_state.h"
#include "eval/stage_values.h"
#include "eval/weights.h"

namespace vek {

inline constexpr int SILVER_KNIGHT_TABLE_SIZE = 45 * 81 * 81;
inline constexpr int KING_ROOK_BISHOP_TABLE_SIZE = 16 * 9 * 17 * 9 * 17;
inline constexpr int REACH_CELLS = 2 * 19 * 19;
inline constexpr int REACH_ROWS = 32;
inline constexpr int REACH_EMPTY_WEIGHT_COUNT = 8 * 153;

// Weight tables, members of the evaluation's tables object: zero at start-up,
// written only while eval.bin is loaded (by its loaders and the set-ups
// below), read-only afterwards. "rank" is the owner's rank (1 = the far
// rank), "pawn" the owner's rank of the own unpromoted pawn on the rook's file
// (0 for none), p the promoted flag.
struct MajorPieceTables {
    // 810 p + 90 |file - file of the opponent (own) king| + 10 (rank - 1) + pawn;
    // the two form one eval.bin block, opponent king first.
    StageValues rookFileOppKingTable[1620];
    StageValues rookFileOwnKingTable[1620];
    // 90 p + 10 (rank - 1) + pawn.
    StageValues rookFilePawnTable[180];
    // 16 target Ptype + defender Ptype.
    StageValues rookTargetDefenderTable[256];
    // 9 target Ptype + the squares the rook can move to along its rank.
    StageValues rookTargetMobilityTable[144];
    // 153 row + 17 |dx| + dy + 8 against the own king; built by setUpBishopFrontKingTable.
    StageValues bishopFrontKingTable[4896];
    // Source of that set-up: added into every cell of its row.
    StageValues bishopFrontRowBase[32];
    // 5 row + folded file - 1.
    StageValues bishopFrontFileTable[160];
    // By the own, opponent and all pieces between a bishop and the opponent king (8: off its diagonals).
    StageValues bishopDiagonalOwnTable[9];
    StageValues bishopDiagonalOppTable[9];
    StageValues bishopDiagonalAllTable[9];
    // 16 (u + 2 w) + Ptype of the piece between; the rooks' with 64 sameFile added.
    StageValues bishopsFacingTable[64];
    StageValues rooksFacingTable[128];
    // a + 10 b + 100 c of the rook-pair feature; built by setUpRookPairRankTable.
    StageValues rookPairRankTable[800];
    // 6561 major + 81 silver + knight, each 9 (file - 1) + rank - 1 in the owner's
    // frame folded so that the major's file is 1..5.
    StageValues rookSilverKnightTable[SILVER_KNIGHT_TABLE_SIZE];
    StageValues bishopSilverKnightTable[SILVER_KNIGHT_TABLE_SIZE];
    // bishopDefended + 2 rookDefended + 4 goldInHand + 8 opponent attacker + 128 own attacker.
    StageValues rookBishopForkTable[2048];
    // 23409 combo + 2601 |dxR| + 153 (dyR + 8) + 17 |dxB| + dyB + 8.
    StageValues kingRookBishopTable[KING_ROOK_BISHOP_TABLE_SIZE];

    // Reach tables, built by their set-ups; king 0 is the opponent king, 1 the
    // own king. A cell is (19 p + dx + 9) * 19 + dy + 9, dx and dy from the king
    // in the owner's frame; a ray entry adds 32 cell + row of the ray end.
    StageValues rookReachSquareTable[2][REACH_CELLS];
    StageValues rookReachRayTable[4][2][REACH_CELLS * REACH_ROWS];
    StageValues bishopReachSquareTable[2][REACH_CELLS];
    StageValues bishopReachRayTable[4][2][REACH_CELLS * REACH_ROWS];
    // Sources of the reach set-ups, filled by earlier loaders: the weight of an
    // empty square the piece reaches, [block][|dx|][dy + 8]; a base per row.
    StageValues rookReachEmptyWeights[REACH_EMPTY_WEIGHT_COUNT];
    StageValues rookReachRowBase[32];
    StageValues bishopReachEmptyWeights[REACH_EMPTY_WEIGHT_COUNT];
    StageValues bishopReachRowBase[32];
};

// Eval.bin block sizes of the set-ups.
inline constexpr uint32_t BISHOP_FRONT_KING_WEIGHT_COUNT = 19584;
inline constexpr uint32_t ROOK_PAIR_RANK_WEIGHT_COUNT = 3200;
inline constexpr uint32_t REACH_WEIGHT_COUNT = 156672;

// The set-ups overwrite every entry of their tables, so a second load rebuilds
// them. Each needs its sources loaded first.
void setUpBishopFrontKingTable(const Weights& weights);
void setUpRookPairRankTable(const Weights& weights);
void setUpRookReachTables(const Weights& weights);
void setUpBishopReachTables(const Weights& weights);

// Each rook by its rank, its own pawn on its file and its file distance to each king.
StageValues rookFileValue(const BoardState& state);
// Unpromoted rooks whose forward ray ends on a piece with a single defender.
StageValues rookTargetValue(const BoardState& state);
// Unpromoted bishops by what stands straight in front of them.
StageValues bishopFrontValue(const BoardState& state);
// Each bishop by the pieces between it and the opponent king on a diagonal.
StageValues bishopKingDiagonalValue(const BoardState& state);
// The two bishops, or the two rooks, of different sides on one line with one piece between.
StageValues bishopsFacingValue(const BoardState& state);
StageValues rooksFacingValue(const BoardState& state);
// The ranks, owners and promotion of both rooks together, hands included.
StageValues rookPairRankValue(const BoardState& state);
// A rook, or a bishop, with an unpromoted silver and knight of its side.
StageValues rookSilverKnightValue(const BoardState& state);
StageValues bishopSilverKnightValue(const BoardState& state);
// Each rook, or bishop, by its square against both kings and its four ray ends.
StageValues rookReachValue(const BoardState& state);
StageValues bishopReachValue(const BoardState& state);
// The same kept per piece: terms[n - first bishop number] is rook or bishop n's
// term with its sign, zero off the board. Takes again the terms of the majors
// (both rooks or both bishops) in `retake` and returns the majors' sum.
StageValues updateReachTerms(const BoardState& state, PieceSet majors, PieceSet retake, StageValues (&terms)[4]);

// The pieces standing between a bishop and a king on their common diagonal;
// 8 in each count when they share none.
struct DiagonalBlockers {
    int32_t own, opponent, all;  // own: the bishop's side
};
DiagonalBlockers countDiagonalBlockers(const BoardState& state, int kingSquare, Piece bishop);

// An undefended rook of S on its back two ranks that the opponent could fork with an own bishop.
template <Side S>
StageValues rookBishopForkValue(const BoardState& state, Piece rook);
// The sum over every unpromoted rook on the board, BLACK's first.
StageValues rookBishopForkTotal(const BoardState& state);

// Every rook-and-bishop pair placed relative to K's king; not negated for WHITE.
template <Side K>
StageValues kingRookBishopValue(const BoardState& state);

}  // namespace vek
