// The weight tables of the game-progress estimate. The integer tables come
// from progress.txt (filled once by its loader, with the tables derived from
// it), the stage-value tables of the threat and zone-control terms from
// eval.bin. Members of the evaluation's tables object: zero at start-up,
// read-only once loaded.
#pragma once

#include <cstdint>

#include "eval/stage_values.h"

namespace vek {

inline constexpr int KING_WINDOW_SQUARES = 15;  // 5 files x 3 ranks round the area centre
inline constexpr int KING_WINDOW_COUNTS = 11;   // effect counts 0..10 per half
inline constexpr int DANGER_CODES = 1125;
inline constexpr int THREAT_CODES = 512;
inline constexpr int PIECE_KING_HALF = 2142;  // the king's own pieces start here

struct ProgressTables {
    // By piece number: FIRST_PIECE_NUMBER[kind] + i for the (i+1)-th piece of a kind in a hand.
    int32_t handPieceWeights[40];
    // By the number of files with facing pawns; entry k sums the file values 1..k.
    int32_t facingPawnWeights[10];
    // By the 7-bit hand-presence index.
    int32_t handPresenceValues[128];
    // 15 * row + 5 * |column - 2| + class of (opponent count - own count).
    int32_t kingAreaDiffWeights[75];
    // [king square in the side's own view][window position][opponent count, then 11 + own count].
    int32_t kingWindowValues[81][KING_WINDOW_SQUARES][2 * KING_WINDOW_COUNTS];
    // [owner: opponent, own][kind - 2][file distance][rank offset + 8].
    int32_t progressPieceKingWeights[2 * PIECE_KING_HALF];
    // 5 * danger code + folded king file - 1.
    int32_t dangerFileWeights[5 * DANGER_CODES];
    // 9 * danger code + far-side king rank.
    int32_t dangerRankWeights[9 * DANGER_CODES];
    // [code][code], symmetric; row 0 holds the single-piece weights.
    int32_t threatPairWeights[THREAT_CODES * THREAT_CODES];
    // 8 + kind - 8 for the first square a kind controls, kind - 8 for every further one.
    int32_t zoneControlWeights[16];
};

// The progress estimate's members of the evaluation's tables object.
struct GameProgressTables {
    ProgressTables progressTables;
    // The scale of the blend (progress.txt's last value after its adjustment).
    int32_t progressMax;
    // By two threat codes (512 * first + second).
    StageValues threatPairValues[THREAT_CODES * THREAT_CODES];
    // By basic kind - 8.
    StageValues zoneControlFirstValues[8];
    StageValues zoneControlMoreValues[8];
};

constexpr int threatPairIndex(int first, int second) { return THREAT_CODES * first + second; }

}  // namespace vek
