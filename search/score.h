// Search scores and depths. A mate n plies from the root scores
// SCORE_MATE - n; depths count half plies.
#pragma once

#include <cstdint>

namespace vek {

inline constexpr int SCORE_MATE = 30000;
inline constexpr int SCORE_INFINITE = 30001;
inline constexpr int SCORE_NONE = 30002;
// Scores of this size or more are mates.
inline constexpr int SCORE_MATE_BAND = 29900;

inline constexpr int DEPTH_ONE_PLY = 2;
inline constexpr int NO_DEPTH = -254;

}  // namespace vek
