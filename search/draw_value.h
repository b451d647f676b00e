// The score of a drawn position. The search start sets it from the settings'
// draw value so that the engine's own side always sees twice that value;
// a node scores a draw as drawValue when BLACK is to move, -drawValue when
// WHITE is.
#pragma once

#include <cstdint>

#include "board/types.h"
#include "search/score.h"

namespace vek {

extern int32_t drawValue;

// A draw stays a plain score: below the decided band, and within the
// table's 16-bit values even after the mate-distance adjustment.
inline constexpr int DRAW_VALUE_LIMIT = SCORE_KNOWN_WIN - 1;

// drawValue for the settings' draw value and the side to move at the root.
void setDrawValue(int value, Side rootSide);

inline int drawScore(Side toMove) { return toMove == BLACK ? drawValue : -drawValue; }

}  // namespace vek
