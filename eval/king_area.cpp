#include "eval/king_area.h"

#include <algorithm>
#include <cstdlib>

namespace vek {

StageValues kingAreaEffectTable[27000];
StageValues kingAreaEffectFileTable[3000];
StageValues kingAreaEffectRankTable[3240];
StageValues kingAreaEffectRankBase[360];
int32_t effectClassTable[256];
StageValues kingReachTable[3240];
StageValues kingReachRookTable[3240];
StageValues kingReachBishopTable[3240];
StageValues kingReachBothTable[3240];
StageValues kingMobilityTable[1485];

namespace {

constexpr int kingAreaFileIndex(int P, int Q, int R, int C, int D) { return 600 * P + 120 * Q + 24 * R + 3 * C + D; }
constexpr int kingAreaRankIndex(int r, int q, int R, int C, int D) { return 360 * r + 120 * q + 24 * R + 3 * C + D; }

// The class of a square by its two effect counts: by the own count alone
// while the opponent has none, else by the difference.
constexpr int effectClass(int own, int opponent) {
    return opponent == 0 ? std::min(own, 2) : 5 + std::clamp(own - opponent, -2, 2);
}

// A reach block is laid out [k][c][r][F]; the table turns it round.
void setUpReachTable(const Weights& weights, StageValues (&table)[3240]) {
    for (int k = 0; k < 9; ++k)
        for (int c = 0; c < 8; ++c)
            for (int r = 0; r < 9; ++r)
                for (int F = 0; F < 5; ++F)
                    table[kingReachIndex(F, r, c, k)] = stageValuesAt(weights, 3240, 360 * k + 45 * c + 5 * r + F);
}

}  // namespace

void setUpKingAreaEffectParts(const Weights& weights) {
    constexpr uint32_t fileWeights = 3000, rankWeights = 3240;
    for (int D = 0; D < 3; ++D)
        for (int C = 0; C < 8; ++C) {
            for (int Q = 0; Q < 5; ++Q)
                for (int R = 0; R < 5; ++R)
                    for (int P = 0; P < 5; ++P)
                        kingAreaEffectFileTable[kingAreaFileIndex(P, Q, R, C, D)] =
                            stageValuesAt(weights, fileWeights, 1000 * D + 125 * C + 25 * Q + 5 * R + P);
            for (int q = 0; q < 3; ++q)
                for (int R = 0; R < 5; ++R)
                    for (int r = 0; r < 9; ++r)
                        kingAreaEffectRankTable[kingAreaRankIndex(r, q, R, C, D)] =
                            stageValuesAt(weights, rankWeights, 1080 * D + 135 * C + 45 * q + 9 * R + r,
                                          4 * fileWeights) +
                            kingAreaEffectRankBase[120 * D + 15 * C + 5 * q + R];
        }
    for (int opponentCount = 0; opponentCount < 16; ++opponentCount)
        for (int own = 0; own < 16; ++own)
            effectClassTable[16 * opponentCount + own] = 3 * effectClass(own, opponentCount);
}

void setUpKingAreaEffectTable(const Weights& weights) {
    for (int D = 0; D < 3; ++D)
        for (int C = 0; C < 8; ++C)
            for (int Q = 0; Q < 5; ++Q)
                for (int R = 0; R < 5; ++R)
                    for (int r = 0; r < 9; ++r)
                        for (int P = 0; P < 5; ++P)
                            kingAreaEffectTable[kingAreaEffectIndex(r, P, Q, R, C, D)] =
                                stageValuesAt(weights, 27000, 9000 * D + 1125 * C + 225 * Q + 45 * R + 5 * r + P) +
                                kingAreaEffectFileTable[kingAreaFileIndex(P, Q, R, C, D)] +
                                kingAreaEffectRankTable[kingAreaRankIndex(r, std::abs(Q - 2), R, C, D)];
}

void setUpKingReachTable(const Weights& weights) { setUpReachTable(weights, kingReachTable); }

void setUpKingReachRookTable(const Weights& weights) { setUpReachTable(weights, kingReachRookTable); }

void setUpKingReachBishopTables(const Weights& weights) {
    setUpReachTable(weights, kingReachBishopTable);
    // The rook and bishop blocks hold increments over the table for neither in hand.
    for (int j = 0; j < 3240; ++j) {
        const StageValues neither = kingReachTable[j], rook = kingReachRookTable[j], bishop = kingReachBishopTable[j];
        kingReachRookTable[j] = neither + rook;
        kingReachBishopTable[j] = neither + bishop;
        kingReachBothTable[j] = neither + rook + bishop;
    }
}

void setUpKingMobilityTable(const Weights& weights) {
    // The block has 65 reach slots; only 8..40 are read.
    for (int F = 0; F < 5; ++F)
        for (int r = 0; r < 9; ++r)
            for (int m = 0; m <= 32; ++m)
                kingMobilityTable[297 * F + 33 * r + m] = stageValuesAt(weights, 2925, 45 * (m + 8) + 5 * r + F);
}

template <Side S>
StageValues kingAreaEffectValue(const BoardState&) {
    return {};
}

template <Side S>
StageValues updateKingAreaEffectValue(const BoardState&, StageValues old) {
    return old;
}

template <Side S>
StageValues kingAdjacentPairValue(const BoardState&) {
    return {};
}

StageValues updateKingAdjacentPairValue(const BoardState&, Move, StageValues old) { return old; }

template <Side S>
StageValues kingReachValue(const BoardState&) {
    return {};
}

template <Side S>
StageValues kingMobilityValue(const BoardState&) {
    return {};
}

template <Side S>
StageValues kingAttackersValue(const BoardState&, PieceSet) {
    return {};
}

template <Side S>
StageValues kingAreaBalanceValue(const BoardState&, PieceSet) {
    return {};
}

template <Side S>
StageValues kingGuardValue(const BoardState&, const int32_t[3]) {
    return {};
}

#define VEK_INSTANTIATE(S)                                                           \
    template StageValues kingAreaEffectValue<S>(const BoardState&);                  \
    template StageValues updateKingAreaEffectValue<S>(const BoardState&, StageValues); \
    template StageValues kingAdjacentPairValue<S>(const BoardState&);                \
    template StageValues kingReachValue<S>(const BoardState&);                       \
    template StageValues kingMobilityValue<S>(const BoardState&);                    \
    template StageValues kingAttackersValue<S>(const BoardState&, PieceSet);         \
    template StageValues kingAreaBalanceValue<S>(const BoardState&, PieceSet);       \
    template StageValues kingGuardValue<S>(const BoardState&, const int32_t[3]);
VEK_INSTANTIATE(BLACK)
VEK_INSTANTIATE(WHITE)
#undef VEK_INSTANTIATE

}  // namespace vek
