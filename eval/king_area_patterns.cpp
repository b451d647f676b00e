/*
 * Scores the row masks of the area columns round a king two columns at a time: the four adjacent
 * pairs for the free squares, eight chosen pairs for the attacked ones. Each pair becomes a code
 * that selects table entries, alone or with the king's folded file or far-side rank. Only the
 * by-file tables are read through the mirror image. setUpAttackPatternRankTable has to run before
 * an attack value is read, because the plain pattern weight reaches the sum only through the rank
 * table.
 */
#include "eval/king_area_patterns.h"

#include <algorithm>

#include "eval/evaluation_tables.h"
#include "eval/feature_squares.h"

namespace vek {

namespace {

// The attack pattern's column pairs; the outer adjacent pairs (0, 1) and
// (3, 4) are not scored. Mirrored (column c becomes 4 - c), pair k becomes
// its `mirrored` pair.
constexpr struct {
    // Pair 1, columns 0 and 3, mirrors to columns 4 and 1, which is pair 5; pairs 2 and 4 are
    // their own mirrors.
    int p, q, mirrored;
} ATTACK_PAIRS[8] = {{0, 2, 7}, {0, 3, 5}, {0, 4, 2}, {1, 2, 6}, {1, 3, 4}, {1, 4, 1}, {2, 3, 3}, {2, 4, 0}};

// Where a king stands for the tables: a king on the left half of its owner's
// view (own file 6..9) reads the file tables as its mirror image.
struct PatternKing {
    bool mirrored;
    int fileColumn;  // F - 1
    int r;
};

template <Side S>
PatternKing patternKing(const BoardState& st) {
    const int king = st.kingSquare(S), file = ownFile(S, king);
    return {file > 5, foldedFile(file) - 1, farSideRank(S, king)};
}

}  // namespace

template <Side S>
StageValues kingAreaSafePatternValue(const BoardState& st, const uint8_t m[8]) {
    const EvalTables& tables = evalTables();
    const PatternKing k = patternKing<S>(st);
    StageValues v{};
    for (int i = 0; i < 4; ++i) {
        const int code = 1024 * i + 32 * m[i + 1] + m[i];
        // Mirroring turns the pair (i, i + 1) into (3 - i, 4 - i), so the masks change places as
        // well. With i = 0, m[0] = 3 and m[1] = 5 the code is 163 and the mirrored one 3072 + 96 +
        // 5 = 3173. Masks must stay below 32, or one pair's codes run into the next.
        const int fileCode = k.mirrored ? 1024 * (3 - i) + 32 * m[i] + m[i + 1] : code;
        v += tables.safePatternTable[code] + tables.safePatternFileTable[5 * fileCode + k.fileColumn] +
             tables.safePatternRankTable[9 * code + k.r];
    }
    return v;
}

void setUpAttackPatternRankTable(const Weights& w) {
    EvalTables& tables = evalTables();
    constexpr uint32_t entries = ATTACK_PATTERN_RANK_WEIGHT_COUNT / 4;
    // This pass overwrites the table, so a second run does not add the pattern weights twice.
    for (uint32_t j = 0; j < entries; ++j) tables.attackPatternRankTable[j] = stageValuesAt(w, entries, j);
    for (int code = 0; code < 8192; ++code)
        for (int r = 0; r < 9; ++r) tables.attackPatternRankTable[9 * code + r] += tables.attackPatternWeights[code];
}

template <Side S>
StageValues kingAreaAttackPatternValue(const BoardState& st, const uint8_t m[8]) {
    const EvalTables& tables = evalTables();
    const PatternKing k = patternKing<S>(st);
    StageValues v{};
    for (int pair = 0; pair < 8; ++pair) {
        const auto [p, q, mirrored] = ATTACK_PAIRS[pair];
        const int code = 1024 * pair + 32 * m[q] + m[p];
        const int fileCode = k.mirrored ? 1024 * mirrored + 32 * m[p] + m[q] : code;
        v += tables.attackPatternFileTable[5 * fileCode + k.fileColumn] + tables.attackPatternRankTable[9 * code + k.r];
    }
    return v;
}

template <Side S>
StageValues updateKingAreaAttackPatternValue(const BoardState& st, const uint8_t m[8], const uint8_t oldM[8],
                                             StageValues old) {
    // No pair reads past column 4, so the last three masks are not compared. The king's square is,
    // because it selects file and rank entries even when the masks are equal.
    if (st.kingSquare(S) == st.previousState->kingSquare(S) && std::equal(m, m + 5, oldM)) return old;
    return kingAreaAttackPatternValue<S>(st, m);
}

StageValues kingAreaSafePatternValue(const BoardState& st, const uint8_t blackSafeRows[8],
                                     const uint8_t whiteSafeRows[8]) {
    return kingAreaSafePatternValue<BLACK>(st, blackSafeRows) - kingAreaSafePatternValue<WHITE>(st, whiteSafeRows);
}

template StageValues kingAreaSafePatternValue<BLACK>(const BoardState&, const uint8_t[8]);
template StageValues kingAreaSafePatternValue<WHITE>(const BoardState&, const uint8_t[8]);
template StageValues kingAreaAttackPatternValue<BLACK>(const BoardState&, const uint8_t[8]);
template StageValues kingAreaAttackPatternValue<WHITE>(const BoardState&, const uint8_t[8]);
template StageValues updateKingAreaAttackPatternValue<BLACK>(const BoardState&, const uint8_t[8], const uint8_t[8],
                                                             StageValues);
template StageValues updateKingAreaAttackPatternValue<WHITE>(const BoardState&, const uint8_t[8], const uint8_t[8],
                                                             StageValues);

}  // namespace vek
