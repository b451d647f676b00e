// King-area and king-reach features: what occupies and controls the squares
// round each king, how far its lines run, who reaches its area and how many
// golds and silvers guard it. Every BLACK form adds, every WHITE form
// subtracts.
#pragma once

#include <cstdint>

#include "board/board_state.h"
#include "board/move.h"
#include "eval/stage_values.h"
#include "eval/weights.h"

namespace vek {

// Members of the evaluation's tables object. The tables that the set-ups
// below derive from eval.bin's weights are zero until then, read-only
// afterwards. Letters: r the king's far-side rank, P and F its folded file - 1,
// Q and R a square's column and row in the 5 x 5 area (the king's column is
// 2), C an effect class, D the square's occupant (0 empty, 1 the king's side,
// 2 the opponent), c a direction, k a distance along it, m a reach count.
// Dimensions outermost first.
struct KingAreaTables {
    // [r 9][P 5][Q 5][R 5][C 8][D 3]
    StageValues kingAreaEffectTable[27000];
    // [P 5][Q 5][R 5][C 8][D 3]: the part of the table by file.
    StageValues kingAreaEffectFileTable[3000];
    // [r 9][|Q - 2| 3][R 5][C 8][D 3]: the part by rank.
    StageValues kingAreaEffectRankTable[3240];
    // [D 3][C 8][|Q - 2| 3][R 5]: rank-independent weights added into the part by rank; filled by their loaders.
    StageValues kingAreaEffectRankBase[360];
    // 3 * the effect class, at 16 * (the opponent's count) + (the king's side's count).
    int32_t effectClassTable[256];

    // [F 5][r 9][c 8][k 9], one table by what the king's opponent holds in hand:
    // neither a rook nor a bishop, a rook, a bishop, both.
    StageValues kingReachTable[3240];
    StageValues kingReachRookTable[3240];
    StageValues kingReachBishopTable[3240];
    StageValues kingReachBothTable[3240];
    // [F 5][r 9][m 33]
    StageValues kingMobilityTable[1485];

    // Tables filled by their eval.bin loaders. g is the pair group: 0 the left
    // and right neighbours, 1 the front and back ones, 2 the two diagonals.
    // [g 3][pair 1024]; [F 5][g 3][pair 1024]; [r 9][g 3][pair 1024].
    StageValues kingAdjacentPairTable[3072];
    StageValues kingAdjacentPairFileTable[15360];
    StageValues kingAdjacentPairRankTable[27648];
    // [u 12][h 10][n 2][i 10]: attackers i, knight n, hand force h and other attacks u; the rank table adds r
    // innermost.
    StageValues kingAttackersTable[2400];
    StageValues kingAttackersRankTable[21600];
    // [d 10][a 10]: attackers a against defenders d; the rank table adds r innermost.
    StageValues kingAreaBalanceTable[100];
    StageValues kingAreaBalanceRankTable[900];
    // [cumulative count 9][ring 3][5 r + F].
    StageValues kingGuardTable[1215];
    // 1620 g3 + 270 g2 + 45 g1 + 5 r + F + 6, each count held at 5.
    StageValues kingGuardCountTable[9720];
};

// Entries of kingAreaEffectTable and of the king-reach tables.
constexpr int kingAreaEffectIndex(int r, int P, int Q, int R, int C, int D) {
    return 3000 * r + 600 * P + 120 * Q + 24 * R + 3 * C + D;
}
constexpr int kingReachIndex(int F, int r, int c, int k) { return 648 * F + 72 * r + 9 * c + k; }

// The set-ups, each given its eval.bin block. They run in the file's order:
// the rank base before the parts, the parts before the area table, the reach
// and rook tables before the bishop one. Each overwrites what it writes.
void setUpKingAreaEffectParts(const Weights& weights);   // 24,960 weights
void setUpKingAreaEffectTable(const Weights& weights);   // 108,000
void setUpKingReachTable(const Weights& weights);        // 12,960
void setUpKingReachRookTable(const Weights& weights);    // 12,960, the increments for a rook in hand
// 12,960, the increments for a bishop in hand; completes the rook, bishop and both tables.
void setUpKingReachBishopTables(const Weights& weights);
void setUpKingMobilityTable(const Weights& weights);     // 11,700

// The twelve terms of the adjacent pairs: four indices into each of the
// plain, by-file and by-rank pair tables, in that order.
StageValues sumNeighbourPairTerms(const int (&indices)[12]);

// Each square of the 5 x 5 area round S's king by its occupant and the balance of effects on it.
template <Side S>
StageValues kingAreaEffectValue(const BoardState& state);
// Recomputed when the move touched S's king area.
template <Side S>
StageValues updateKingAreaEffectValue(const BoardState& state, StageValues old);

// The occupants of the four opposite pairs of neighbours of S's king.
template <Side S>
StageValues kingAdjacentPairValue(const BoardState& state);
// Both forms, recomputed when the move started or ended next to a king.
StageValues updateKingAdjacentPairValue(const BoardState& state, Move move, StageValues old);

// How far each of the eight lines from S's king runs, by the opponent's rook and bishop in hand.
template <Side S>
StageValues kingReachValue(const BoardState& state);
// The total of those eight lengths.
template <Side S>
StageValues kingMobilityValue(const BoardState& state);

// S's pieces reaching the opponent's king area (opponentArea), its knights, hand and other attacks.
template <Side S>
StageValues kingAttackersValue(const BoardState& state, PieceSet opponentArea);
// Attackers against defenders of the opponent's king area, hands included.
template <Side S>
StageValues kingAreaBalanceValue(const BoardState& state, PieceSet opponentArea);

// S's golds and silvers by ring round its king (counts: kingGuardCounts of S).
template <Side S>
StageValues kingGuardValue(const BoardState& state, const int32_t counts[3]);

}  // namespace vek
