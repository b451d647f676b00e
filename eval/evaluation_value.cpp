// The final value: four stage sums blended by the game progress.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "eval/evaluation.h"
#include "eval/evaluation_tables.h"
#include "eval/progress.h"

namespace vek {

namespace {
using enum FeatureEntry;
// Entries every position adds, whoever is to move.
constexpr FeatureEntry SHARED_ENTRIES[] = {
    KING_AREA_EFFECTS_BLACK, KING_AREA_EFFECTS_WHITE, PIECE_KING_BLACK, PIECE_KING_WHITE, PIECE_COUNTS_BLACK_KING,
    PIECE_COUNTS_WHITE_KING, PIECE_COUNT_ADJUSTMENTS, PIECE_RANKS, PIECE_FILES, HAND_PIECES, COMBINED, PAWN_BLOCKED,
    ROOK_MOBILITY, BISHOP_MOBILITY, LANCE_MOBILITY, PAWN_FILES, PROMOTED_PIECES, ROOK_FILES, ROOK_REACH, BISHOP_REACH,
    BISHOP_FRONT, KING_ADJACENT_PAIRS, ROOK_TARGETS, HAND_COMBINATION, HAND_KING_RANKS, KNIGHT_CHECKS,
    KNIGHT_PAWN_THREATS, PAWN_FRONTS, LANCE_TARGETS, OWN_PAWN_FILES, BISHOP_KING_DIAGONALS, ROOK_SILVER_KNIGHT,
    BISHOP_SILVER_KNIGHT};
// The pair entries, by the negated side to move.
constexpr FeatureEntry SIDE_ENTRIES[2][5] = {
    {ATTACKED_PIECES_BLACK_KING_BLACK_TO_MOVE, ATTACKED_PIECES_WHITE_KING_BLACK_TO_MOVE,
     HAND_PIECE_ORDER_BLACK_TO_MOVE, ATTACKER_PAIRS_BLACK_TO_MOVE, FORKS_BLACK_TO_MOVE},
    {ATTACKED_PIECES_BLACK_KING_WHITE_TO_MOVE, ATTACKED_PIECES_WHITE_KING_WHITE_TO_MOVE,
     HAND_PIECE_ORDER_WHITE_TO_MOVE, ATTACKER_PAIRS_WHITE_TO_MOVE, FORKS_WHITE_TO_MOVE}};
}  // namespace

StageValues sumFeatureValues(const OpenMidEndingEval& e) {
    StageValues sum{};
    for (FeatureEntry k : SHARED_ENTRIES) sum += e[k];
    for (FeatureEntry k : SIDE_ENTRIES[sideIndex(e.sideToMove)]) sum += e[k];
    return sum;
}

int32_t evaluationValue(const OpenMidEndingEval& e) {
    // Wide arithmetic throughout: the products of a weight sum and a band
    // weight need not fit in 32 bits even when the value does.
    const int64_t scale = evalTables().progressMax;
    const int64_t p = std::min(progressTermSum(e.progress), scale - 2);
    const int64_t l = p < 0 ? 0 : p >> 1;
    const int64_t half = scale / 2;
    const int64_t m = half / 3;
    const int64_t base = m * (int64_t(e.kingAttackValue) + e.neighbourPairValue + e.kingTwoPieceValues[0] +
                              e.kingTwoPieceValues[1]);
    const StageValues T = sumFeatureValues(e);
    int64_t value;
    if (l < m)
        value = base + (m - l) * T.stages[OPENING] + l * T.stages[EARLY_MIDDLE_GAME];
    else if (l < 2 * m)
        value = base + (2 * m - l) * T.stages[EARLY_MIDDLE_GAME] + (l - m) * T.stages[LATE_MIDDLE_GAME];
    else
        value = base + (half - l) * T.stages[LATE_MIDDLE_GAME] + (l - 2 * m) * T.stages[ENDING];
    constexpr int64_t limit = std::numeric_limits<int32_t>::max();
    return int32_t(std::clamp(value, -limit, limit));
}

}  // namespace vek
