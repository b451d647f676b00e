// Square measures that many evaluation features share.
#pragma once

#include "board/types.h"

namespace vek {

// 0 on the rank farthest from the side, 8 on its own back rank.
constexpr int farSideRank(Side side, int square) { return relativeRankOf(side, square) - 1; }

// Files 6..9 are folded onto 4..1: a king there is scored as its mirror image.
constexpr int foldedFile(int file) { return file <= 5 ? file : 10 - file; }

}  // namespace vek
