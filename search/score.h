// Search scores and depths. A mate n plies from the root scores
// SCORE_MATE - n; depths count half plies.
#pragma once

#include <cstdint>

namespace vek {

inline constexpr int SCORE_MATE = 30000;
inline constexpr int SCORE_INFINITE = 30001;
inline constexpr int SCORE_NONE = 30002;
// Scores of this size or more are mates.
inline constexpr int SCORE_MATE_THRESHOLD = 29900;
// Scores beyond this size are decided: no singular test, no aspiration window.
inline constexpr int SCORE_KNOWN_WIN = 15000;

inline constexpr int DEPTH_ONE_PLY = 2;
inline constexpr int NO_DEPTH = -254;

constexpr bool isMateScore(int score) { return score >= SCORE_MATE_THRESHOLD || score <= -SCORE_MATE_THRESHOLD; }

// The table keeps mate scores as distances from the node that stores them,
// so that an entry serves the position at any ply.
constexpr int scoreToTable(int score, int ply) {
    return score >= SCORE_MATE_THRESHOLD ? score + ply : score <= -SCORE_MATE_THRESHOLD ? score - ply : score;
}
constexpr int scoreFromTable(int score, int ply) {
    return score >= SCORE_MATE_THRESHOLD ? score - ply : score <= -SCORE_MATE_THRESHOLD ? score + ply : score;
}

}  // namespace vek
