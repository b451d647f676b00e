// Weight tables of the features that the evaluation object computes itself.
// Process-wide, zero at start-up, written only while eval.bin is loaded and
// read-only afterwards (shared by every search thread without locks).
#pragma once

#include <cstdint>

#include "eval/stage_values.h"

namespace vek {

inline constexpr int KING_FORCE_BASE_SIZE = 128 * 17;
inline constexpr int KING_FORCE_TABLE_SIZE = KING_FORCE_BASE_SIZE * 9;

// By piece number: FIRST_PIECE_NUMBER[kind] + i is the value of holding an
// (i+1)-th piece of that kind (material included).
extern StageValues handCountValues[40];
// By a side's number of pieces in hand other than pawns.
extern StageValues handNonPawnTotalValues[21];
// 9 * kind + far-side rank.
extern StageValues pieceRankValues[144];
extern StageValues pawnShortageValue;
// PtypeO + 16 of the piece on the square a bishop drop aims at (16 = empty).
extern StageValues bishopDropTargetValues[32];
// 9 * (n + 17 * p) + far-side rank of the attacked king.
extern StageValues attackForceValues[2601];
// n + 17 * p: added into every king rank of attackForceValues by its set-up.
extern StageValues attackForceWeights[289];
// c + 128 * (n + 17 * far-side rank of the king).
extern StageValues defenceForceValues[KING_FORCE_TABLE_SIZE];
extern int32_t kingAttackTable[KING_FORCE_TABLE_SIZE];
// c + 128 * n: the rank-independent part that eval.bin adds into every king
// rank of the two tables above; read only while loading.
extern StageValues defenceForceBase[KING_FORCE_BASE_SIZE];
extern int32_t kingAttackBase[KING_FORCE_BASE_SIZE];

// Clears every evaluation table and forgets that eval.bin and progress.txt
// were loaded; part of the static initialisation.
void clearEvaluationTables();

}  // namespace vek
